#pragma once

#include <map>
#include <memory>

#include <QString>

#include "gui/tools/tool.hpp"

namespace orvanth::gui::tools {

/// Every canvas tool, by toolbox group then priority; owns them for the program's life.
class Registry
{
public:
    using Group = std::multimap<int, std::unique_ptr<Tool>>;

    static Registry& instance();

    void register_tool(int group, double priority, std::unique_ptr<Tool> tool);
    /// The tool registered last under @p id, or null.
    Tool* tool(const QString& id) const;

    std::map<int, Group>::const_iterator begin() const { return tool_groups.begin(); }
    std::map<int, Group>::const_iterator end() const { return tool_groups.end(); }

private:
    Registry() = default;

    std::map<int, Group> tool_groups;
    std::map<QString, Tool*> tools_by_id;
};

/// Registers one instance of @p T during static initialisation.
template<class T>
class Autoreg
{
public:
    explicit Autoreg(int priority)
    {
        auto tool = std::make_unique<T>();
        registered = tool.get();
        int group = tool->group();
        Registry::instance().register_tool(group, priority, std::move(tool));
    }

    /// The instance registered, owned by the registry.
    T* tool() const { return registered; }

private:
    T* registered;
};

} // namespace orvanth::gui::tools
