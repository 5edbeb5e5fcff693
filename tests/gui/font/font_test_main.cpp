// The font tests' entry: fontconfig is pointed at a configuration of our own that lists
// only the corpus fonts, before Qt reads it, so the system's fonts never change a result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "font_test_support.hpp"
#include "support/run_all_tests.hpp"

int main(int argc, char** argv)
{
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir config_dir;
    const QString config = config_dir.filePath(QStringLiteral("fonts.conf"));
    {
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        QTextStream out(&file);
        out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
        if ( orvanth::gui::font::test::have_fonts() )
        {
            out << "  <dir>" << orvanth::gui::font::test::fonts_dir().toHtmlEscaped() << "</dir>\n";
            // Left out, so tests can embed fonts whose families the system lacks.
            out << "  <selectfont><rejectfont>\n";
            for ( const char* file : orvanth::gui::font::test::non_system_fonts )
                out << "    <glob>*/" << file << "</glob>\n";
            out << "  </rejectfont></selectfont>\n";
        }
        out << "  <cachedir>" << config_dir.filePath(QStringLiteral("cache")).toHtmlEscaped() << "</cachedir>\n";
        out << "</fontconfig>\n";
    }
    qputenv("FONTCONFIG_FILE", config.toLocal8Bit());

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return orvanth::test::run_all_tests();
}
