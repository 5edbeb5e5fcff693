#pragma once

#include <QFontDatabase>
#include <QList>
#include <QLocale>

namespace orvanth::gui::font {

/// The writing system of a locale's script; Any for scripts fonts don't list.
QFontDatabase::WritingSystem locale_writing_system(const QLocale& locale);

/// The writing system of the user interface's locale (its first UI language).
QFontDatabase::WritingSystem ui_writing_system();

struct SampleChoice
{
    /// Any when the family gets no sample.
    QFontDatabase::WritingSystem system = QFontDatabase::Any;
    /// Whether the family covers Latin, so its name can be drawn in it.
    bool has_latin = false;
};

/**
 * Which writing system to show a sample of after a family's name: the user's own
 * when the family covers it, otherwise the family's last one when that says
 * something Latin does not.
 */
SampleChoice sample_writing_system(QList<QFontDatabase::WritingSystem> systems,
                                   QFontDatabase::WritingSystem locale_system);

} // namespace orvanth::gui::font
