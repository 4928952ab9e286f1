/*
 * Builds the two node shapes: a section keeps its id, title, header view and rows, and a band
 * takes its children. The braced-list form copies the list into a vector and delegates.
 */
#include "layout/LayoutSpec.h"

namespace qm::layout
{
LayoutNode::LayoutNode (juce::String sectionId, juce::String sectionTitle, std::vector<LayoutRow> sectionRows, juce::String sectionHeaderView)
    : type (NodeType::section),
      id (std::move (sectionId)),
      title (std::move (sectionTitle)),
      headerView (std::move (sectionHeaderView)),
      rows (std::move (sectionRows))
{
}

LayoutNode::LayoutNode (std::vector<LayoutNode> bandChildren)
    : type (NodeType::band),
      children (std::move (bandChildren))
{
}

LayoutNode::LayoutNode (std::initializer_list<LayoutNode> bandChildren)
    : LayoutNode (std::vector<LayoutNode> (bandChildren))
{
}
} // namespace qm::layout
