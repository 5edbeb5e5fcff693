/*
 * Defines the constant table from namespace prefix to URI; the header's extern declaration gives
 * this const map external linkage, without which other sources could not link to it.
 */
#include "io/svg/detail/xml_namespaces.hpp"

namespace orvanth::io::svg::detail {

// Filled during static initialization, so initializers of static objects in other sources must not
// read it. XML compares namespace names character by character, so a trailing '#' or '/' counts.
const std::map<QString, QString> xmlns = {
    {QStringLiteral("aapt"), QStringLiteral("http://schemas.android.com/aapt")},
    {QStringLiteral("android"), QStringLiteral("http://schemas.android.com/apk/res/android")},
    {QStringLiteral("cc"), QStringLiteral("http://creativecommons.org/ns#")},
    {QStringLiteral("dc"), QStringLiteral("http://purl.org/dc/elements/1.1/")},
    {QStringLiteral("inkscape"), QStringLiteral("http://www.inkscape.org/namespaces/inkscape")},
    {QStringLiteral("orvanth"), QStringLiteral("http://orvanth.org/namespaces/svg")},
    {QStringLiteral("osb"), QStringLiteral("http://www.openswatchbook.org/uri/2009/osb")},
    {QStringLiteral("rdf"), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#")},
    {QStringLiteral("sodipodi"), QStringLiteral("http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd")},
    {QStringLiteral("svg"), QStringLiteral("http://www.w3.org/2000/svg")},
    {QStringLiteral("xlink"), QStringLiteral("http://www.w3.org/1999/xlink")},
};

} // namespace orvanth::io::svg::detail
