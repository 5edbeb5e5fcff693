#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <QAbstractTableModel>
#include <QUrl>

#include "model/text/custom_font.hpp"

namespace orvanth::gui::font {

/// The Google Fonts catalogue, one row per family; downloads a family's styles as custom fonts.
class GoogleFontsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct GoogleFont
    {
        enum Category
        {
            Any = 0,
            Display = 1,
            Handwriting = 2,
            Monospace = 3,
            SansSerif = 4,
            Serif = 5,
        };

        enum Status
        {
            Downloading = 0,
            Broken = 1,
            Downloaded = 2,
            Available = 3,
        };

        struct Style
        {
            QUrl url;
            int weight = 400;
            bool italic = false;
            model::CustomFont font = model::CustomFont();
        };

        QString family;
        std::vector<Style> styles;
        Category category = Any;
        int rank = 0;
        Status status = Available;
        std::set<QString> subsets;

        QString css_url(const Style& style) const;
    };

    /// The service's address and the user's token, read before each use.
    struct Credentials
    {
        QString url;
        QString token;
    };
    using CredentialSource = std::function<Credentials()>;

    GoogleFontsModel();
    ~GoogleFontsModel() override;

    /// Where credentials come from; the "api_credentials" settings unless replaced.
    void set_credential_source(CredentialSource source);

    void refresh();
    bool has_token() const;
    /// The catalogue address when it is not https (the token is then withheld from it),
    /// shown without its query; empty for an https address.
    QUrl insecure_address() const;
    void download_font(int row);
    const GoogleFont* font(int row) const;
    bool has_subset(const QModelIndex& index, const QString& subset) const;
    bool has_category(const QModelIndex& index, GoogleFont::Category category) const;
    const std::set<QString>& subsets() const;
    static QString category_name(GoogleFont::Category category);
    /// Weight and italic of a catalogue file key such as "700italic".
    static GoogleFont::Style style_from_slug(const QString& slug);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void max_progress_changed(int progress);
    void progress_changed(int progress);
    void error(const QString& message);
    void download_finished(int row);
    void refresh_finished();

public Q_SLOTS:
    void response_progress(qint64 received, qint64 total);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::font
