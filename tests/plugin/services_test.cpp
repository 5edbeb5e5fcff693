/*
 * Checks how the services in a plugin's manifest reach the rest of the program, actions through
 * the action registry and formats through the format registry. A test writes a manifest into the
 * plugin folder, loads it, then enables and disables the plugin around its expectations. The
 * registries are singletons, so a test disables what it enabled before it ends; otherwise its
 * entries would turn up in the next test. Where a script would run, a recording executor is put in
 * its place and the recorded calls are compared.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QSignalSpy>

#include "io/io_registry.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "plugin/io_format.hpp"
#include "plugin/services.hpp"
#include "plugin_test_support.hpp"

using namespace orvanth;
using orvanth::test::PluginTest;
using orvanth::test::RecordingExecutor;

namespace {

// Makes one action service for each comma-separated label, in the given order. "b,a" gives the
// services b and a, calling run_b and run_a of module m.
QByteArray actions_manifest(const char* labels_json)
{
    QByteArray services;
    for ( const QByteArray& label : QByteArray(labels_json).split(',') )
    {
        // JSON allows no trailing comma, so the separator goes before an entry, and only once
        // there is one to follow.
        if ( !services.isEmpty() )
            services += ",";
        // The label goes into the JSON as it is, so it must hold no quotes or backslashes.
        services += R"({"type": "action", "label": ")" + label + R"(", "script": {"module": "m", "function": "run_)" + label + R"("}})";
    }
    return R"({"engine": "python", "name": "My Tools", "services": [)" + services + "]}";
}

// Has both an open and a save script, so the format counts as importer and exporter alike. Only
// open declares a setting, which is the one that the test of open_settings() counts.
const QByteArray format_manifest = R"({"engine": "python", "services": [{"type": "format", "name": "Plain", "slug": "plain_test",
    "extensions": ["plaintest"], "open": {"module": "fmt", "function": "load",
    "settings": [{"type": "int", "name": "scale", "default": 3}]}, "save": {"module": "fmt", "function": "dump"}}]})";

class Services : public PluginTest
{
protected:
    // Loads the plugin but leaves it disabled, so that a test can look at the state before
    // enable(). The check is an EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    plugin::Plugin* load(const QString& id, const QByteArray& manifest)
    {
        auto& registry = plugin::PluginRegistry::instance();
        EXPECT_TRUE(registry.load_plugin(write_plugin(folder.path(), id, manifest), false));
        return registry.plugin(id);
    }

    // Gives the enabled actions as "id:label" in the registry's own order. Nothing is sorted here,
    // as that would hide a wrong order.
    QStringList menu() const
    {
        QStringList labels;
        for ( plugin::ActionService* action : plugin::PluginActionRegistry::instance().enabled() )
            labels.push_back(action->plugin->data().id + QLatin1Char(':') + action->label);
        return labels;
    }
};

// Everything is enabled in the opposite of the expected order: "zz_sort" before "aa_sort", and "b"
// before "a" within it.
TEST_F(Services, TheMenuIsSortedByPluginIdThenLabelWhateverTheEnablingOrder)
{
    plugin::Plugin* late = load(QStringLiteral("zz_sort"), actions_manifest("b,a"));
    plugin::Plugin* early = load(QStringLiteral("aa_sort"), actions_manifest("only"));
    // The spy has to exist before the first enable(), or it would miss signals.
    QSignalSpy added(&plugin::PluginActionRegistry::instance(), &plugin::PluginActionRegistry::action_added);
    late->enable();
    early->enable();
    EXPECT_EQ(menu(), (QStringList{QStringLiteral("aa_sort:only"), QStringLiteral("zz_sort:a"), QStringLiteral("zz_sort:b")}));
    // An ASSERT, because the lines below index into the three signals.
    ASSERT_EQ(added.size(), 3);
    // "b" came first, then "a" was put before it, then "only" before both.
    auto service = [](const QList<QVariant>& signal, int i) { return signal[i].value<plugin::ActionService*>(); };
    // Argument 0 of the signal is the new action and argument 1 the action it goes in front of. So
    // the second signal must name "b" as its successor, and the third must name "a".
    EXPECT_EQ(service(added[1], 1), service(added[0], 0));
    EXPECT_EQ(service(added[2], 1), service(added[1], 0));

    // Enabling a service that is already enabled must not announce it again.
    late->data().services[0]->enable();
    EXPECT_EQ(added.size(), 3);

    late->disable();
    early->disable();
    EXPECT_TRUE(menu().isEmpty());
}

TEST_F(Services, AMenuEntryRunsItsScriptAndGoesWhenThePluginIsDisabled)
{
    RecordingExecutor executor;
    executor.globals[QStringLiteral("window")] = QStringLiteral("the window");
    plugin::PluginRegistry::instance().set_executor(&executor);
    plugin::Plugin* tools = load(unique_id("menu"), actions_manifest(""));
    tools->enable();
    // The manifest declares nothing but actions, so the downcast holds.
    auto action = static_cast<plugin::ActionService*>(tools->data().services[0].get());
    // QPointer turns null when the action is destroyed, so the check at the end needs no access to
    // freed memory.
    QPointer<QAction> entry = plugin::PluginActionRegistry::make_qaction(action);
    EXPECT_EQ(entry->text(), QStringLiteral("My Tools"));
    // The plugin's name goes in lower-cased, with its space kept.
    EXPECT_EQ(entry->objectName(), QStringLiteral("action_plugin_my tools_"));
    EXPECT_EQ(entry->data().value<plugin::ActionService*>(), action);

    entry->trigger();
    ASSERT_EQ(executor.calls.size(), 1u);
    const QVariantList& arguments = executor.calls[0].arguments;
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments[0].toString(), QStringLiteral("the window"));
    // The second argument is an invalid QVariant. It still takes its place, so the map stays
    // third.
    EXPECT_FALSE(arguments[1].isValid());
    EXPECT_EQ(arguments[2].toMap(), QVariantMap());

    tools->disable();
    // No event loop runs here, so deletions asked for with deleteLater() have to be delivered by
    // hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(entry.isNull());
}

TEST_F(Services, AFormatIsRegisteredWhileItsPluginIsEnabled)
{
    auto& formats = io::IoRegistry::instance();
    // Compares slugs instead of pointers, so it also works once the format has been taken away.
    auto listed = [&formats](const io::IoRegistry::FormatList& list) {
        return std::any_of(list.begin(), list.end(), [](io::ImportExport* f) { return f->slug() == QLatin1String("plain_test"); });
    };
    plugin::Plugin* plain = load(unique_id("format"), format_manifest);
    // Loading alone registers nothing; enable() does.
    EXPECT_EQ(formats.from_slug(QStringLiteral("plain_test")), nullptr);

    plain->enable();
    io::ImportExport* format = formats.from_filename(QStringLiteral("a.plaintest"), io::ImportExport::Import);
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(qobject_cast<plugin::IoFormat*>(format));
    EXPECT_EQ(format->name(), QStringLiteral("Plain"));
    EXPECT_TRUE(listed(formats.importers()));
    EXPECT_TRUE(listed(formats.exporters()));
    ASSERT_TRUE(format->open_settings());
    EXPECT_EQ(format->open_settings()->settings.size(), 1u);

    // A document opened through the format must not keep a dangling pointer to it.
    model::Document document;
    // The options are edited in a local copy, so they reach the document only through
    // set_io_options().
    io::Options options = document.io_options();
    options.format = format;
    document.set_io_options(options);

    // From here on the format is looked up by slug, and the old pointer is not used again.
    plain->disable();
    EXPECT_EQ(formats.from_slug(QStringLiteral("plain_test")), nullptr);
    EXPECT_FALSE(listed(formats.importers()));
    EXPECT_FALSE(listed(formats.exporters()));
    EXPECT_EQ(document.io_options().format, nullptr);

    // A second round shows that disabling leaves nothing behind that blocks the same slug.
    plain->enable();
    EXPECT_NE(formats.from_slug(QStringLiteral("plain_test")), nullptr);
    plain->disable();
}

TEST_F(Services, FormatScriptsGetTheirArgumentsInOrder)
{
    RecordingExecutor executor;
    executor.globals[QStringLiteral("window")] = QStringLiteral("w");
    plugin::PluginRegistry::instance().set_executor(&executor);
    plugin::Plugin* plain = load(unique_id("args"), format_manifest);
    plain->enable();
    io::ImportExport* format = io::IoRegistry::instance().from_slug(QStringLiteral("plain_test"));
    ASSERT_NE(format, nullptr);

    model::Document document;
    QByteArray data("text");
    QBuffer buffer(&data);
    // Passes 2 where the manifest's default is 3, so the check of the settings can tell the given
    // value from the default.
    EXPECT_TRUE(format->open(buffer, QStringLiteral("a.plaintest"), &document, {{QStringLiteral("scale"), 2}}));
    ASSERT_EQ(executor.calls.size(), 1u);
    const auto& open = executor.calls[0];
    EXPECT_EQ(open.function, QStringLiteral("load"));
    ASSERT_EQ(open.arguments.size(), 6);
    EXPECT_EQ(open.arguments[0].toString(), QStringLiteral("w"));
    EXPECT_EQ(open.arguments[1].value<QObject*>(), &document);
    EXPECT_EQ(open.arguments[2].value<QObject*>(), &buffer);
    EXPECT_EQ(open.arguments[3].toString(), QStringLiteral("a.plaintest"));
    EXPECT_EQ(open.arguments[4].value<QObject*>(), format);
    EXPECT_EQ(open.arguments[5].toMap().value(QStringLiteral("scale")).toInt(), 2);

    // The document takes ownership and the returned pointer is only borrowed. save() is given no
    // document, yet its script gets one, so the composition has to belong to it.
    auto composition = document.assets()->compositions->values.insert(std::make_unique<model::Composition>(&document));
    QBuffer out;
    // The script's result becomes the return value of save(), while the call is recorded all the
    // same.
    executor.result = false;
    EXPECT_FALSE(format->save(out, QStringLiteral("b.plaintest"), composition, {}));
    ASSERT_EQ(executor.calls.size(), 2u);
    const auto& save = executor.calls[1];
    EXPECT_EQ(save.function, QStringLiteral("dump"));
    // One more than for open: the composition comes in at index 2 and moves the file name from
    // index 3 to index 4.
    ASSERT_EQ(save.arguments.size(), 7);
    EXPECT_EQ(save.arguments[1].value<QObject*>(), &document);
    EXPECT_EQ(save.arguments[2].value<QObject*>(), composition);
    EXPECT_EQ(save.arguments[4].toString(), QStringLiteral("b.plaintest"));
    plain->disable();
}

} // namespace
