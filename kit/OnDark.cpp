/*
 * Decides, on each paint, whether a control sits on dark ground by walking from the control up
 * through its parents and reading flags from each component's property set. markOnDark sets the
 * flag that ends this walk at the control itself.
 */
#include "kit/OnDark.h"

namespace qm
{
namespace
{
const juce::Identifier onDarkProperty { "qmOnDark" };
const juce::Identifier darkTopProperty { "qmDarkTop" };
} // namespace

bool isOnDark (const juce::Component* component)
{
    if (component == nullptr)
        return false;

    // `top` is the control's top edge in the coordinates of the level being looked at.
    auto top = 0;
    const auto height = component->getHeight();

    for (auto* level = component; level != nullptr; level = level->getParentComponent())
    {
        const auto& properties = level->getProperties();
        if (const auto* onDark = properties.getVarPointer (onDarkProperty))
            return static_cast<bool> (*onDark);

        // A band on the control itself is ignored. For example, a control at y 30 with height 20,
        // whose parent has a band of 48: 30 + 20 = 50 is not ≤ 49, so the control is not on dark.
        if (level != component)
            if (const auto* darkTop = properties.getVarPointer (darkTopProperty))
                return top + height <= static_cast<int> (*darkTop) + 1;

        top += level->getY();
    }
    return false;
}

void markOnDark (juce::Component& component)
{
    component.getProperties().set (onDarkProperty, true);
    component.repaint();
}
} // namespace qm
