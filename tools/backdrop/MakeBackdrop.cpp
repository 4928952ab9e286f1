// Paints the editor backdrop: a dark, warm field with a soft amber glow and a few slow ribbons of
// light, like wind seen through warm air. No text, nothing sharp: editors crop it to their aspect
// ratio around the centre and paint their panels over it, so the interest sits in the middle and
// the edges fall away into shadow. Writes a binary PPM to stdout; tools/make-backdrop.sh turns it
// into the progressive JPEG that the module embeds. Deterministic: the same bytes on every run.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
constexpr int width = 1536;
constexpr int height = 1024;
constexpr double pi = 3.14159265358979323846;

struct Rgb
{
    double r, g, b;
};

Rgb operator+ (Rgb a, Rgb b) { return { a.r + b.r, a.g + b.g, a.b + b.b }; }
Rgb operator* (Rgb a, double k) { return { a.r * k, a.g * k, a.b * k }; }

// A soft round light: full at its centre, fading as a Gaussian of the distance.
struct Glow
{
    double cx, cy, radius, strength;
    Rgb colour;

    Rgb at (double x, double y) const
    {
        const auto dx = (x - cx) / radius, dy = (y - cy) / (radius * 0.72);
        return colour * (strength * std::exp (-(dx * dx + dy * dy)));
    }
};

// A ribbon of light that wanders across the picture: a band around a slowly waving centre line,
// strongest in the middle of the width.
struct Ribbon
{
    double baseY, amplitude, cycles, phase, thickness, strength;

    double at (double x, double y) const
    {
        const auto u = x / width;
        const auto centre = baseY + amplitude * std::sin (2.0 * pi * (cycles * u + phase))
                            + 0.35 * amplitude * std::sin (2.0 * pi * (2.3 * cycles * u + 1.7 * phase));
        const auto d = (y - centre) / (thickness * (0.7 + 0.6 * std::sin (pi * u)));
        const auto across = std::exp (-d * d);
        const auto along = std::pow (std::sin (pi * u), 1.6);
        return strength * across * along;
    }
};

// Per-pixel noise of +-0.5 code values keeps the long gradients from banding.
double dither (int x, int y)
{
    auto h = static_cast<std::uint32_t> (x) * 374761393u + static_cast<std::uint32_t> (y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffff) / 65535.0 - 0.5;
}

std::uint8_t toByte (double v, double noise)
{
    const auto code = std::round (v * 255.0 + noise);
    return static_cast<std::uint8_t> (code < 0.0 ? 0.0 : (code > 255.0 ? 255.0 : code));
}
} // namespace

int main()
{
    const Rgb top { 0.085, 0.066, 0.055 }, bottom { 0.040, 0.036, 0.037 };
    const std::array glows {
        Glow { 0.50 * width, 0.34 * height, 0.46 * width, 0.16, { 0.90, 0.58, 0.33 } },
        Glow { 0.22 * width, 0.70 * height, 0.30 * width, 0.05, { 0.70, 0.42, 0.26 } },
        Glow { 0.80 * width, 0.62 * height, 0.32 * width, 0.06, { 0.82, 0.50, 0.30 } },
    };
    const std::array ribbons {
        Ribbon { 0.30 * height, 0.040 * height, 0.9, 0.10, 0.030 * height, 0.070 },
        Ribbon { 0.40 * height, 0.045 * height, 0.9, 0.16, 0.045 * height, 0.055 },
        Ribbon { 0.52 * height, 0.035 * height, 1.0, 0.22, 0.022 * height, 0.050 },
        Ribbon { 0.63 * height, 0.040 * height, 0.8, 0.28, 0.060 * height, 0.035 },
    };
    const Rgb ribbonColour { 0.95, 0.78, 0.58 };

    std::vector<std::uint8_t> pixels (static_cast<size_t> (width) * height * 3);
    auto* out = pixels.data();

    for (int y = 0; y < height; ++y)
    {
        const auto fy = (y + 0.5) / height;
        for (int x = 0; x < width; ++x)
        {
            const auto px = x + 0.5, py = y + 0.5;
            auto c = top * (1.0 - fy) + bottom * fy;

            for (const auto& glow : glows)
                c = c + glow.at (px, py);

            auto light = 0.0;
            for (const auto& ribbon : ribbons)
                light += ribbon.at (px, py);
            c = c + ribbonColour * light;

            // Vignette: an ellipse that darkens the corners most.
            const auto vx = (px / width - 0.5) * 2.0, vy = (py / height - 0.46) * 2.0;
            const auto fade = std::max (0.0, 1.0 - 0.42 * (vx * vx + 0.8 * vy * vy));
            c = c * (fade * fade);

            const auto noise = dither (x, y);
            *out++ = toByte (c.r, noise);
            *out++ = toByte (c.g, noise);
            *out++ = toByte (c.b, noise);
        }
    }

    std::printf ("P6\n%d %d\n255\n", width, height);
    std::fwrite (pixels.data(), 1, pixels.size(), stdout);
    return 0;
}
