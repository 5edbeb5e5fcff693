#pragma once

#include <QTranslator>

namespace orvanth::test {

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
