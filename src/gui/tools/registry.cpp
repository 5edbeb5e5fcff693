#include "gui/tools/registry.hpp"

namespace orvanth::gui::tools {

Registry& Registry::instance()
{
    // Made on first use, so the tools' static registrars may run in any order.
    static Registry registry;
    return registry;
}

void Registry::register_tool(int group, double priority, std::unique_ptr<Tool> tool)
{
    tools_by_id[tool->id()] = tool.get();
    // emplace on a multimap places equal keys after the ones already there.
    tool_groups[group].emplace(int(priority), std::move(tool));
}

Tool* Registry::tool(const QString& id) const
{
    auto it = tools_by_id.find(id);
    return it == tools_by_id.end() ? nullptr : it->second;
}

} // namespace orvanth::gui::tools
