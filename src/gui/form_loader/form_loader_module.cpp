#include "gui/form_loader/form_loader.hpp"

#include <QDir>
#include <QUiLoader>

namespace {

using orvanth::gui::form_loader::WidgetMaker;

/// A loader that asks the program first for each widget class.
class ProgramWidgetsLoader : public QUiLoader
{
public:
    explicit ProgramWidgetsLoader(const WidgetMaker& maker) : maker_(maker) {}

    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override
    {
        if ( QWidget* widget = maker_(class_name, parent, name) )
            return widget;
        return QUiLoader::createWidget(class_name, parent, name);
    }

private:
    const WidgetMaker& maker_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) QWidget* orvanth_load_form(QIODevice& form, const QDir& folder,
                                                                           const WidgetMaker& maker, QString& error)
{
    ProgramWidgetsLoader loader(maker);
    loader.setWorkingDirectory(folder);
    loader.setLanguageChangeEnabled(true);
    QWidget* loaded = loader.load(&form, nullptr);
    if ( !loaded )
        error = loader.errorString();
    return loaded;
}

// The entry's type is the one the program looks it up as.
static_assert(std::is_same_v<decltype(&orvanth_load_form), orvanth::gui::form_loader::LoadForm>);
