#pragma once

#include <memory>

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QUrl>
#include <QWidget>

class QNetworkReply;
class QSpacerItem;

namespace orvanth::gui {

/// One animation of a search answer.
struct LottieFilesResult
{
    int id = 0;
    QString name;
    QString author;
    QUrl url;
    QUrl image_url;
    QUrl lottie_url;
    QColor background;
    int likes = 0;
    int comments = 0;
};

/// The tile of one result: name, author, thumbnail, likes and comments.
class LottieFilesResultItem : public QWidget
{
    Q_OBJECT

public:
    LottieFilesResultItem(LottieFilesResult result, QWidget* parent);

    void set_image_size(const QSize& size);
    void set_image(const QImage& image);
    const LottieFilesResult& result() const { return result_; }

Q_SIGNALS:
    void selected(const QString& name, const QUrl& url);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LottieFilesResult result_;
    QImage image;
    QSize image_size{200, 200};
    QSpacerItem* spacer;
};

/// Browses and searches the LottieFiles animation library; the caller opens or imports the chosen one.
class LottieFilesSearchDialog : public QDialog
{
    Q_OBJECT

public:
    enum Result
    {
        Closed = 0,
        Import = 2,
        Open = 3,
    };

    /// The service's public endpoint, used unless the setting names another.
    static const QString default_endpoint;
    /// The service address: the setting "internal"/"lottiefiles_graphql_url".
    static QString endpoint();

    explicit LottieFilesSearchDialog(QWidget* parent = nullptr);
    ~LottieFilesSearchDialog() override;

    const QUrl& selected_url() const;
    const QString& selected_name() const;

    /// The featured and search query texts, as sent.
    static QString featured_query_text();
    static QString search_query_text();

public Q_SLOTS:
    void clicked_open();
    void clicked_import();
    void clicked_search();
    void clicked_next();
    void page_changed(int page);

protected:
    void changeEvent(QEvent* event) override;

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
