#include "kit/EmbeddedTypeface.h"

#if JUCE_LINUX || JUCE_BSD
 #include <ft2build.h>
 #include FT_FREETYPE_H
#endif

namespace qm
{
namespace
{
// JUCE's Linux factory reads the face FreeType opened without checking that it opened: bytes
// FreeType rejects crash it. So FreeType is asked first, on its own library instance: the bytes
// must open as a face with a family name and an outline for "H".
bool freeTypeCanReadFace (const void* data, size_t size)
{
#if JUCE_LINUX || JUCE_BSD
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return false;

    auto readable = false;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), static_cast<FT_Long> (size), 0, &face) == 0)
    {
        const auto glyph = FT_Get_Char_Index (face, 'H');
        readable = face->family_name != nullptr && face->family_name[0] != 0 && glyph != 0
                   && FT_Load_Glyph (face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0
                   && face->glyph->outline.n_points > 0;
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);
    return readable;
#else
    juce::ignoreUnused (data, size);
    return true;
#endif
}
} // namespace

juce::Typeface::Ptr createCheckedTypeface (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || ! freeTypeCanReadFace (data, size))
        return nullptr;

    // Elsewhere JUCE returns a typeface even for bytes it cannot read, one with no name that
    // draws nothing: only a named face with a visible outline counts.
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, size);
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions ("H", glyphs, offsets);
    juce::Path outline;
    if (glyphs.isEmpty() || ! typeface->getOutlineForGlyph (glyphs.getFirst(), outline) || outline.isEmpty())
        return nullptr;

    return typeface;
}
} // namespace qm
