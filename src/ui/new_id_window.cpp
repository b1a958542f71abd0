/*
 * Shows a modal, borderless dialog with one edit box and OK and Abort buttons for entering an
 * animal's new ID. OK passes the old ID and the typed text to AnimalIdChange::submit. A Refused
 * result keeps the dialog open so the text can be corrected. Any other result is stored for
 * outcome() and the dialog is accepted. Abort rejects the dialog without touching m_outcome, which
 * stays at -1.
 */
#include "new_id_window.h"

#include "animal_id_change.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewIdWindow::NewIdWindow(AnimalIdChange& change, const QString& oldId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_change(change), m_oldId(oldId),
      m_edit(new QLineEdit(AnimalIdChange::editText(), this))
{
    setObjectName(QStringLiteral("newIdWindow"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_edit->setObjectName(QStringLiteral("newIdEdit"));
    m_edit->setMinimumWidth(320);
    // The suggested text starts out selected, so typing replaces it.
    m_edit->selectAll();
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(AnimalIdChange::okCaption(), this);
    ok->setObjectName(QStringLiteral("newIdOk"));
    // As the default button, OK is what Enter in the edit box triggers.
    ok->setDefault(true);
    auto* abort = new QPushButton(AnimalIdChange::abortCaption(), this);
    abort->setObjectName(QStringLiteral("newIdAbort"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(abort);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &NewIdWindow::onOk);
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    m_edit->setFocus();
}

void NewIdWindow::onOk()
{
    const AnimalIdChange::Outcome outcome = m_change.submit(m_oldId, m_edit->text());
    if (outcome == AnimalIdChange::Outcome::Refused)
        return;
    // m_outcome is only set on this path, so a rejected dialog still reports -1.
    m_outcome = int(outcome);
    accept();
}
