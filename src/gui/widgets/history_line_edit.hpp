#pragma once

#include <QLineEdit>
#include <QStringList>

class QCompleter;

namespace orvanth::gui {

/**
 * One-line input that remembers the lines executed so far.
 *
 * The arrow keys and the mouse wheel browse the history; a word completer, when set,
 * offers completions of the word under the cursor. The widget knows nothing of what
 * runs the lines: it only announces them through lineExecuted().
 */
class HistoryLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit HistoryLineEdit(QWidget* parent = nullptr);

    void setHistory(const QStringList& history);
    const QStringList& history() const { return history_; }

    void setWordCompleter(QCompleter* completer);
    void setWordCompleterPrefix(const QString& prefix) { word_prefix = prefix; }
    void setWordCompleterMinChars(int min_chars) { min_length = min_chars; }
    void setWordCompleterMaxSuggestions(int max) { max_suggestions = max; }

    void previous_line();
    void next_line();

    QString current_word() const;
    int word_start() const;

Q_SIGNALS:
    void lineExecuted(const QString& line);

public Q_SLOTS:
    void execute();
    void autocomplete(const QString& completion);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void update_completion_popup();

    int position = 0;
    QStringList history_;
    QString saved_line;
    QCompleter* completer = nullptr;
    QString word_prefix;
    int min_length = 1;
    int max_suggestions = 0;
};

} // namespace orvanth::gui
