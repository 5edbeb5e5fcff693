#pragma once

#include <memory>

#include <QDialog>
#include <QDir>

namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::gui {

/// Writes a range of frames of a composition as numbered image files into a folder.
class ExportImageSequenceDialog : public QDialog
{
    Q_OBJECT

public:
    ExportImageSequenceDialog(model::Composition* composition, QDir path, QWidget* parent);
    ~ExportImageSequenceDialog() override;

    QDir export_path() const;

    /// The name of frame @p frame: @p pattern with its frame field, or the number added when it has none.
    static QString file_name(const QString& pattern, const QString& extension, int frame, int digits);
    /// Digits of the frame number for frames @p from to @p to.
    static int digit_count(int from, int to);

public Q_SLOTS:
    void render();
    void pick_path();

protected:
    void changeEvent(QEvent* event) override;

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
