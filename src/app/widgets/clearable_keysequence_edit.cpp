/*
 * Keeps the current sequence in the form's sequence_edit alone, which the setter, the getter and
 * both slots use directly; the default is held apart in Private.
 */
#include "app/widgets/clearable_keysequence_edit.hpp"

#include <QEvent>

#include "ui_clearable_keysequence_edit.h"

class ClearableKeysequenceEdit::Private
{
public:
    Ui_ClearableKeysequenceEdit ui;
    QKeySequence default_sequence;
};

ClearableKeysequenceEdit::ClearableKeysequenceEdit(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
}

// Defined here because unique_ptr needs the complete Private to delete it.
ClearableKeysequenceEdit::~ClearableKeysequenceEdit() = default;

void ClearableKeysequenceEdit::set_key_sequence(const QKeySequence& sequence)
{
    d->ui.sequence_edit->setKeySequence(sequence);
}

void ClearableKeysequenceEdit::set_default_key_sequence(const QKeySequence& sequence)
{
    // The field keeps what it shows until use_default() copies this into it.
    d->default_sequence = sequence;
}

QKeySequence ClearableKeysequenceEdit::key_sequence() const
{
    return d->ui.sequence_edit->keySequence();
}

void ClearableKeysequenceEdit::use_default()
{
    d->ui.sequence_edit->setKeySequence(d->default_sequence);
}

void ClearableKeysequenceEdit::use_nothing()
{
    d->ui.sequence_edit->setKeySequence(QKeySequence());
}

void ClearableKeysequenceEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}
