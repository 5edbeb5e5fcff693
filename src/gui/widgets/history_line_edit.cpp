/*
 * Moves a browsing position through a list of past lines and rewrites the word before the cursor
 * from a completer. The position runs from 0 to the history's size, where the size stands for the
 * line still being typed. Key presses browse, close the popup or go on to QLineEdit, after which
 * the completion prefix is refreshed from the new text. Replacing a word and placing the popup
 * both rely on word_start().
 */
#include "history_line_edit.hpp"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace orvanth::gui {

HistoryLineEdit::HistoryLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::returnPressed, this, &HistoryLineEdit::execute);
}

void HistoryLineEdit::setHistory(const QStringList& history)
{
    history_ = history;
    position = history_.size();
}

void HistoryLineEdit::setWordCompleter(QCompleter* new_completer)
{
    if ( completer )
    {
        // The old completer is not deleted here, so its signals must be cut or it would go on
        // editing this line.
        completer->disconnect(this);
        completer->setWidget(nullptr);
    }

    completer = new_completer;
    if ( !completer )
        return;

    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, &HistoryLineEdit::autocomplete);
    connect(completer, qOverload<const QString&>(&QCompleter::highlighted), this, &HistoryLineEdit::autocomplete);
    completer->setWidget(this);
}

void HistoryLineEdit::execute()
{
    if ( history_.isEmpty() || history_.back() != text() )
        history_.push_back(text());
    position = history_.size();
    clear();
    // clear() has already emptied the field, so the line is taken from the history, whose last
    // entry equals it even when a repeat was not added.
    Q_EMIT lineExecuted(history_.back());
}

void HistoryLineEdit::previous_line()
{
    if ( history_.isEmpty() )
        return;

    // Keep what is being typed, so that browsing back down shows it again
    if ( !text().isEmpty() && (position >= history_.size() || text() != history_[position]) )
        saved_line = text();

    // The position may equal the size here, so stepping back is what makes the index valid; at 0
    // it stays on the oldest line.
    if ( position > 0 )
        --position;
    setText(history_[position]);
}

void HistoryLineEdit::next_line()
{
    if ( history_.isEmpty() )
        return;

    ++position;
    if ( position < history_.size() )
    {
        setText(history_[position]);
        return;
    }

    setText(saved_line);
    saved_line.clear();
    position = history_.size();
}

// Index just after the last space before the cursor, moved past word_prefix if the word begins
// with it. In "foo .ba" with prefix "." and the cursor at the end, 4 becomes 5. With the cursor at
// 4 the result is still 5, beyond the cursor, so callers must clamp.
int HistoryLineEdit::word_start() const
{
    const QString before = text().left(cursorPosition());
    int start = before.lastIndexOf(QLatin1Char(' ')) + 1;
    if ( !word_prefix.isEmpty() && QStringView(text()).mid(start).startsWith(word_prefix) )
        start += word_prefix.size();
    return start;
}

QString HistoryLineEdit::current_word() const
{
    const int start = word_start();
    return text().mid(start, qMax(0, cursorPosition() - start));
}

void HistoryLineEdit::autocomplete(const QString& completion)
{
    const int start = word_start();
    const int end = qMax(start, cursorPosition());
    QString new_text = text();
    new_text.replace(start, end - start, completion);
    setText(new_text);
    setCursorPosition(start + completion.size());
}

void HistoryLineEdit::keyPressEvent(QKeyEvent* event)
{
    switch ( event->key() )
    {
        case Qt::Key_Down:
            next_line();
            return;
        case Qt::Key_Up:
            previous_line();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F4:
        case Qt::Key_Select:
            // Accepting a completion must not also run the line
            if ( completer && completer->popup()->isVisible() )
            {
                completer->popup()->hide();
                return;
            }
            break;
        default:
            break;
    }

    QLineEdit::keyPressEvent(event);
    if ( completer )
        update_completion_popup();
}

void HistoryLineEdit::update_completion_popup()
{
    const QString word = current_word();
    completer->setCompletionPrefix(word);

    const int count = completer->completionCount();
    // A max_suggestions below 1 means no upper limit; with a limit of 5, six matches hide the
    // popup.
    if ( word.size() < min_length || count == 0 || (max_suggestions >= 1 && count > max_suggestions) )
    {
        completer->popup()->hide();
        return;
    }

    // Measure the cursor rectangle at the word's start, then put the cursor and selection back
    const int cursor = cursorPosition();
    const bool had_selection = hasSelectedText();
    const int selection_start = selectionStart();
    const int selection_length = selectedText().size();
    setCursorPosition(word_start());
    QRect rect = cursorRect();
    if ( had_selection )
    {
        // A negative length leaves the cursor at the left end: 3 characters selected from 2 with
        // the cursor at 2 are restored by setSelection(5, -3).
        const bool cursor_at_start = cursor == selection_start;
        if ( cursor_at_start )
            setSelection(selection_start + selection_length, -selection_length);
        else
            setSelection(selection_start, selection_length);
    }
    else
    {
        setCursorPosition(cursor);
    }

    QAbstractItemView* popup = completer->popup();
    rect.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    completer->complete(rect);
}

void HistoryLineEdit::wheelEvent(QWheelEvent* event)
{
    if ( event->angleDelta().y() > 0 )
        previous_line();
    else
        next_line();
    event->accept();
}

} // namespace orvanth::gui
