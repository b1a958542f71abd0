/*
 * Builds a form over a ContactBook. It has a line edit for each table field in kCaptions, a
 * plain-text box for Comments, and four vendor flag check boxes when the book has an AVendor
 * field. Below them sits a navigator of four step buttons with a place label. The keeper's edits
 * go straight into the book through setValue. A navigator step calls a ContactBook member, and
 * then showRow rewrites every control from the book's current row. m_showing marks that rewrite,
 * so the Comments box and the check boxes, whose signals also fire on programmatic changes, don't
 * write the shown values back.
 */
#include "contact_form.h"

#include "contact_book.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Caption
{
    const char* field;
    const char* caption;
};

// The captions of the contact fields, in the order of the table.
const Caption kCaptions[] = {
    {"Name", "Name"},       {"Address1", "Address"}, {"Address2", "Address 2"}, {"City", "City"},
    {"State", "State"},     {"Zip", "Zip"},          {"Zip4", "Zip+4"},         {"Contact", "Contact"},
    {"Website", "Website"}, {"Email", "Email"},      {"Phone", "Phone"},        {"Phone2", "Phone 2"},
    {"Fax", "Fax"},         {"Country", "Country"},  {"Comments", "Comments"},
};

// These vendor type flags become check boxes only for a book with an AVendor field.
const Caption kFlags[] = {
    {"AVendor", "Animal Vendor"},
    {"FVendor", "Feeder Vendor"},
    {"CVendor", "Caging Vendor"},
    {"SVendor", "Supplies Vendor"},
};

} // namespace

ContactForm::ContactForm(ContactBook& book, QWidget* parent) : QWidget(parent), m_book(book)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    const QStringList fields = book.fields();
    for (const Caption& c : kCaptions) {
        const QString field = QString::fromLatin1(c.field);
        // Comments gets a multi-line box instead. Its textChanged also fires on setPlainText,
        // hence the m_showing guard.
        if (field == QLatin1String("Comments")) {
            m_comments = new QPlainTextEdit(this);
            m_comments->setObjectName(QStringLiteral("CommentsEdit"));
            m_comments->setMaximumHeight(80);
            connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
                if (!m_showing)
                    m_book.setValue(QStringLiteral("Comments"), m_comments->toPlainText());
            });
            form->addRow(QString::fromLatin1(c.caption), m_comments);
            continue;
        }
        auto* edit = new QLineEdit(this);
        edit->setObjectName(field + QStringLiteral("Edit"));
        // textEdited fires only on typing, not on setText, so the line edits need no m_showing
        // guard.
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { m_book.setValue(field, text); });
        m_lines.insert(field, edit);
        form->addRow(QString::fromLatin1(c.caption), edit);
    }
    layout->addLayout(form);

    // Only AVendor is tested; when it is present, all four flag boxes are created.
    if (fields.contains(QStringLiteral("AVendor"))) {
        auto* flags = new QHBoxLayout;
        for (const Caption& c : kFlags) {
            const QString field = QString::fromLatin1(c.field);
            auto* box = new QCheckBox(QString::fromLatin1(c.caption), this);
            box->setObjectName(field + QStringLiteral("Check"));
            connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
                if (!m_showing)
                    m_book.setValue(field, on);
            });
            m_flags.insert(field, box);
            flags->addWidget(box);
        }
        flags->addStretch(1);
        layout->addLayout(flags);
    }

    auto* navigator = new QHBoxLayout;
    const auto navButton = [&](const char* caption, const char* name, bool (ContactBook::*step)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, Enter in a field doesn't press a navigator button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, step] { move(step); });
        navigator->addWidget(b);
    };
    navButton("|<", "firstButton", &ContactBook::first);
    navButton("<", "previousButton", &ContactBook::previous);
    navButton(">", "nextButton", &ContactBook::next);
    navButton(">|", "lastButton", &ContactBook::last);
    m_place = new QLabel(this);
    m_place->setObjectName(QStringLiteral("placeLabel"));
    navigator->addWidget(m_place);
    navigator->addStretch(1);
    layout->addLayout(navigator);
}

void ContactForm::move(bool (ContactBook::*step)())
{
    // moved is emitted only when the step reports success, but the row is shown again either way.
    if ((m_book.*step)())
        Q_EMIT moved();
    showRow();
}

void ContactForm::showRow()
{
    m_showing = true;
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it)
        it.value()->setText(m_book.value(it.key()));
    m_comments->setPlainText(m_book.value(QStringLiteral("Comments")));
    for (auto it = m_flags.cbegin(); it != m_flags.cend(); ++it)
        it.value()->setChecked(m_book.values().value(it.key()).toBool());
    m_showing = false;
    const int index = m_book.currentIndex();
    // A negative index means no current row: "New" while inserting, otherwise blank. For example,
    // index 2 in a book of 10 rows reads "3 of 10".
    m_place->setText(index < 0 ? (m_book.state() == ContactBook::State::Inserting ? tr("New") : QString())
                               : tr("%1 of %2").arg(index + 1).arg(m_book.count()));
}

void ContactForm::setEditable(bool editable)
{
    for (QLineEdit* edit : std::as_const(m_lines))
        edit->setReadOnly(!editable);
    m_comments->setReadOnly(!editable);
    for (QCheckBox* box : std::as_const(m_flags))
        box->setEnabled(editable);
}

void ContactForm::focusName()
{
    // kCaptions always creates a Name edit, so the lookup finds a widget.
    m_lines.value(QStringLiteral("Name"))->setFocus();
}
