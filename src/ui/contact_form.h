#pragma once

#include <QMap>
#include <QWidget>

class ContactBook;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/**
 * The fields of a vendor or customer row with the navigator, for the Vendors and Customers windows: shows the
 * book's current row and passes each edit of the keeper to it. Each control is named after its field
 * (`NameEdit`, `CommentsEdit`, `AVendorCheck`).
 */
class ContactForm : public QWidget
{
    Q_OBJECT
public:
    ContactForm(ContactBook& book, QWidget* parent = nullptr);

    /** Shows the current row (or the new one) and the navigator's place. */
    void showRow();
    /** Whether the fields take typing (the Vendors window: only after New or Edit). */
    void setEditable(bool editable);
    void focusName();

Q_SIGNALS:
    /** Emitted after a move of the navigator (the row shown has changed). */
    void moved();

private:
    void move(bool (ContactBook::*step)());

    ContactBook& m_book;
    QMap<QString, QLineEdit*> m_lines;
    QPlainTextEdit* m_comments = nullptr;
    QMap<QString, QCheckBox*> m_flags;
    QLabel* m_place = nullptr;
    bool m_showing = false;
};
