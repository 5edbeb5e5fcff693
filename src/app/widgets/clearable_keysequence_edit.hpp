/*
 * Declares an editor whose form and state sit behind a private pointer; the current sequence and
 * the default are set separately, and key_sequence() reads back what the field holds.
 */
#pragma once

#include <memory>

#include <QKeySequence>
#include <QWidget>

/// Key-sequence field with buttons to restore the default sequence or clear it.
class ClearableKeysequenceEdit : public QWidget
{
    Q_OBJECT

public:
    explicit ClearableKeysequenceEdit(QWidget* parent = nullptr);
    ~ClearableKeysequenceEdit() override;

    void set_key_sequence(const QKeySequence& sequence);
    void set_default_key_sequence(const QKeySequence& sequence);
    QKeySequence key_sequence() const;

public Q_SLOTS:
    void use_default();
    void use_nothing();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};
