#pragma once

#include <QTranslator>

#include "app/settings/settings.hpp"

namespace orvanth::test {

/// Gives a test the settings registry to itself and puts back what was registered before.
class RegistryScope
{
public:
    RegistryScope()
    {
        auto& registry = app::settings::Settings::instance();
        saved_groups.swap(registry.groups);
        saved_order.swap(registry.order);
    }

    ~RegistryScope()
    {
        auto& registry = app::settings::Settings::instance();
        registry.groups.swap(saved_groups);
        registry.order.swap(saved_order);
    }

    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

private:
    app::settings::Settings::GroupList saved_groups;
    QHash<QString, int> saved_order;
};

/// Translates every text of one context by marking it, so a test sees which texts followed a language change.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(QString context) : context(std::move(context)) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* text_context, const char* source, const char* = nullptr, int = -1) const override
    {
        if ( context == QLatin1String(text_context) )
            return QStringLiteral("[%1]").arg(QString::fromUtf8(source));
        return {};
    }

private:
    QString context;
};

} // namespace orvanth::test
