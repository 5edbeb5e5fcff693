/*
 * Chooses the writing system in which a font family's sample is shown. One half maps a locale's
 * script to Qt's enumeration, the other compares such a value with the systems a family covers. A
 * match, or else the other Chinese variant, wins; failing both, the family's last system is used
 * if the family is specialised enough.
 */
#include "gui/font/writing_system_sample.hpp"

namespace orvanth::gui::font {

QFontDatabase::WritingSystem locale_writing_system(const QLocale& locale)
{
    using W = QFontDatabase;
    switch ( locale.script() )
    {
        case QLocale::ArabicScript: return W::Arabic;
        case QLocale::ArmenianScript: return W::Armenian;
        case QLocale::BanglaScript: return W::Bengali;
        case QLocale::CyrillicScript: return W::Cyrillic;
        case QLocale::DevanagariScript: return W::Devanagari;
        case QLocale::GeorgianScript: return W::Georgian;
        case QLocale::GreekScript: return W::Greek;
        case QLocale::GujaratiScript: return W::Gujarati;
        case QLocale::GurmukhiScript: return W::Gurmukhi;
        case QLocale::HebrewScript: return W::Hebrew;
        case QLocale::JapaneseScript: return W::Japanese;
        case QLocale::KannadaScript: return W::Kannada;
        case QLocale::KhmerScript: return W::Khmer;
        case QLocale::KoreanScript: return W::Korean;
        case QLocale::LaoScript: return W::Lao;
        case QLocale::LatinScript: return W::Latin;
        case QLocale::MalayalamScript: return W::Malayalam;
        case QLocale::MyanmarScript: return W::Myanmar;
        case QLocale::NkoScript: return W::Nko;
        case QLocale::OdiaScript: return W::Oriya;
        case QLocale::OghamScript: return W::Ogham;
        case QLocale::RunicScript: return W::Runic;
        case QLocale::SimplifiedHanScript: return W::SimplifiedChinese;
        case QLocale::SinhalaScript: return W::Sinhala;
        case QLocale::SyriacScript: return W::Syriac;
        case QLocale::TamilScript: return W::Tamil;
        case QLocale::TeluguScript: return W::Telugu;
        case QLocale::ThaanaScript: return W::Thaana;
        case QLocale::ThaiScript: return W::Thai;
        case QLocale::TibetanScript: return W::Tibetan;
        case QLocale::TraditionalHanScript: return W::TraditionalChinese;
        default: return W::Any;
    }
}

QFontDatabase::WritingSystem ui_writing_system()
{
    const QLocale system = QLocale::system();
    const QStringList languages = system.uiLanguages();
    // An empty language list falls back to the system locale itself.
    return locale_writing_system(languages.isEmpty() ? system : QLocale(languages.first()));
}

SampleChoice sample_writing_system(QList<QFontDatabase::WritingSystem> systems,
                                   QFontDatabase::WritingSystem locale_system)
{
    using W = QFontDatabase;
    SampleChoice choice;
    // Vietnamese is written in Latin letters, so it shows little that Latin does not. With Latin
    // removed too, a Latin locale finds no match below and goes on to the family's last system.
    systems.removeAll(W::Vietnamese);
    choice.has_latin = systems.removeAll(W::Latin) > 0;
    if ( systems.isEmpty() )
        return choice;

    if ( systems.contains(locale_system) )
    {
        choice.system = locale_system;
        return choice;
    }
    if ( locale_system == W::TraditionalChinese && systems.contains(W::SimplifiedChinese) )
    {
        choice.system = W::SimplifiedChinese;
        return choice;
    }
    if ( locale_system == W::SimplifiedChinese && systems.contains(W::TraditionalChinese) )
    {
        choice.system = W::TraditionalChinese;
        return choice;
    }

    const W::WritingSystem last = systems.back();
    const auto count = systems.size();
    // These tests rely on Qt's enumeration order and on the list being sorted by it. When Latin is
    // covered, Greek alone gets no sample and Hebrew alone does; Greek, Cyrillic and Hebrew
    // together get none, but Greek, Cyrillic and Japanese give Japanese. Without Latin, the last
    // system is taken whatever it is.
    if ( !choice.has_latin
         || (count == 1 && last > W::Cyrillic)
         || (count <= 2 && last > W::Armenian && last < W::Vietnamese)
         || (count <= 5 && last >= W::SimplifiedChinese && last <= W::Korean) )
        choice.system = last;
    return choice;
}

} // namespace orvanth::gui::font
