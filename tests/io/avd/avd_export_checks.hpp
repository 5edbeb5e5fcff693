/*
 * Checks exported XML by its text alone: it parses the bytes, walks the object animators and then
 * the gradients, and gathers a sentence for each fault found. XML that does not parse ends the
 * check at once. Path morphs are judged by reducing both paths to a signature of commands and
 * number counts, and the two signatures must be equal.
 */
#pragma once

// Mechanical checks of an exported drawable: what Android needs to load and play it.

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringList>

#include "io/svg/detail/element_range.hpp"

namespace orvanth::test {

/// The command letters of path data, each with its count of numbers.
inline QString path_commands(const QString& data)
{
    // The letters E and e are left out of the command set, so the exponent in 1e5 stays part of
    // its number.
    static const QRegularExpression token(QStringLiteral("[A-DF-Za-df-z]|[-+]?(?:[0-9]*\\.[0-9]+|[0-9]+\\.?)(?:[eE][-+]?[0-9]+)?"));
    QString out;
    int numbers = 0;
    for ( auto it = token.globalMatch(data); it.hasNext(); )
    {
        QString text = it.next().captured();
        if ( text[0].isLetter() )
        {
            out += QString::number(numbers) + text;
            numbers = 0;
        }
        else
        {
            numbers++;
        }
    }
    // The last count closes the signature: "M0 0 L10 5 Z" gives 0M2L2Z0.
    return out + QString::number(numbers);
}

/// What is wrong with an exported drawable, one line per fault; empty when it is sound.
inline QStringList avd_export_faults(const QByteArray& xml)
{
    QStringList faults;
    QDomDocument dom;
    // Without namespace processing, names keep their prefix, so the lookups below can ask for
    // "android:duration" as written.
    if ( !dom.setContent(xml, false) )
        return {QStringLiteral("not well-formed")};

    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    const QDomNodeList animators = dom.elementsByTagName(QStringLiteral("objectAnimator"));
    for ( int i = 0; i < animators.count(); i++ )
    {
        QDomElement animator = animators.item(i).toElement();
        // A missing attribute reads as an empty string, which the pattern refuses, so both must be
        // present.
        for ( const char* name : {"android:startOffset", "android:duration"} )
            if ( !integer.match(animator.attribute(QString::fromLatin1(name))).hasMatch() )
                faults << QStringLiteral("%1 is not whole: %2").arg(QString::fromLatin1(name), animator.attribute(QString::fromLatin1(name)));
        if ( animator.attribute(QStringLiteral("android:valueType")) == QLatin1String("pathType") &&
             path_commands(animator.attribute(QStringLiteral("android:valueFrom"))) !=
                 path_commands(animator.attribute(QStringLiteral("android:valueTo"))) )
            faults << QStringLiteral("path morph between different commands");
    }

    const QDomNodeList gradients = dom.elementsByTagName(QStringLiteral("gradient"));
    for ( int i = 0; i < gradients.count(); i++ )
    {
        QDomElement gradient = gradients.item(i).toElement();
        // An absent or unreadable radius converts to 0 and is a fault too; the negated comparison
        // also catches NaN.
        if ( gradient.attribute(QStringLiteral("android:type")) == QLatin1String("radial") &&
             !(gradient.attribute(QStringLiteral("android:gradientRadius")).toDouble() > 0) )
            faults << QStringLiteral("radial gradient without a radius");
    }
    return faults;
}

} // namespace orvanth::test
