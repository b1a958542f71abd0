/*
 * Builds the Genealogy tab: one group box per parent, each holding that parent and its two parents
 * as ID, name and source edits with a bold morph label, plus a hatch group beside them. Every edit
 * is bound to a record field through one RecordBinder, which loads the fields, commits pending
 * edits and follows the record's editing state. showRecord loads the fields, while showLineage
 * fills the morph labels on its own. ID edits act as links: the event filter turns a left click on
 * a non-empty ID into ancestorRequested, and followLinks sets their cursors again after each
 * binder state pass.
 */
#include "genealogy_page.h"

#include "animal_record.h"
#include "genealogy.h"
#include "record_binder.h"
#include "workspace.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using Part = AnimalValues::Part;

// Shared form style: fields widen with the box and captions sit right-aligned beside them.
QFormLayout* form(QGroupBox* box)
{
    auto* layout = new QFormLayout(box);
    layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return layout;
}

} // namespace

// Page grid: the sire lineage fills rows 0-1 and the dam lineage rows 2-3 across columns 0-1, the
// hatch group spans rows 0-1 of column 2, and Bacon Bits sits at row 2 of column 2. Row 4 is empty
// and stretches, so the groups keep to the top. The content goes in a frameless scroll area that
// resizes it, and followState runs last so the new edits start out read-only or editable as the
// record is.
GenealogyPage::GenealogyPage(Workspace& ws, AnimalRecord& record, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_prompter(prompter), m_record(record),
      m_binder(new RecordBinder(record, prompter, ws, this))
{
    setObjectName(QStringLiteral("GenealogyTab"));
    using L = AnimalDetails::LineageLabel;
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    // The two halves: the sire with his parents, the dam with hers.
    const auto lineage = [](const QString& title, const QString& name) {
        auto* box = new QGroupBox(title);
        box->setObjectName(name);
        return std::pair{box, new QGridLayout(box)};
    };
    auto [sireBox, sireGrid] = lineage(tr("Sire Lineage"), QStringLiteral("sireLineageGroup"));
    // Each parent spans both rows of column 0, with its own parents stacked in column 1. Only the
    // two parents pass true, so only their ID and name are read from Master.
    sireGrid->addWidget(ancestor(tr("Sire"), QStringLiteral("sire"), QStringLiteral("SireID"),
                                 QStringLiteral("SireName"), QStringLiteral("Siresource"), true, L::Sire),
                        0, 0, 2, 1);
    sireGrid->addWidget(ancestor(tr("Sire's Sire"), QStringLiteral("siresSire"), QStringLiteral("GrandSireID"),
                                 QStringLiteral("GrandSireName"), QStringLiteral("GrandSireSource"), false,
                                 L::SiresSire),
                        0, 1);
    sireGrid->addWidget(ancestor(tr("Sire's Dam"), QStringLiteral("siresDam"), QStringLiteral("GrandDamID"),
                                 QStringLiteral("GrandDamName"), QStringLiteral("GrandDamSource"), false, L::SiresDam),
                        1, 1);
    auto [damBox, damGrid] = lineage(tr("Dam Lineage"), QStringLiteral("damLineageGroup"));
    damGrid->addWidget(ancestor(tr("Dam"), QStringLiteral("dam"), QStringLiteral("DamID"), QStringLiteral("DamName"),
                                QStringLiteral("Damsource"), true, L::Dam),
                       0, 0, 2, 1);
    damGrid->addWidget(ancestor(tr("Dam's Sire"), QStringLiteral("damsSire"), QStringLiteral("DGrandSireID"),
                                QStringLiteral("DGrandSireName"), QStringLiteral("DGrandSireSource"), false,
                                L::DamsSire),
                       0, 1);
    damGrid->addWidget(ancestor(tr("Dam's Dam"), QStringLiteral("damsDam"), QStringLiteral("DGrandDamID"),
                                QStringLiteral("DGrandDamName"), QStringLiteral("DGrandDamSource"), false, L::DamsDam),
                       1, 1);
    // Equal stretch gives a parent and its parents the same width.
    for (QGridLayout* half : {sireGrid, damGrid}) {
        half->setColumnStretch(0, 1);
        half->setColumnStretch(1, 1);
    }
    grid->addWidget(sireBox, 0, 0, 2, 2);
    grid->addWidget(damBox, 2, 0, 2, 2);
    grid->addWidget(buildHatch(), 0, 2, 2, 1);
    auto* bacon = new QPushButton(QStringLiteral("Bacon Bits"));
    bacon->setObjectName(QStringLiteral("baconBitsButton"));
    connect(bacon, &QPushButton::clicked, this, &GenealogyPage::onBaconBits);
    grid->addWidget(bacon, 2, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    followState();
}

// Builds one ancestor box: ID, name and source edits bound to the record, then a bold, selectable
// morph label stored under label for showLineage. Example: the sire call with idsInMaster true
// binds SireID and SireName in Master and Siresource in Master2, and names the edits sireIdEdit,
// sireNameEdit and sireSourceEdit.
QWidget* GenealogyPage::ancestor(const QString& title, const QString& name, const QString& idField,
                                 const QString& nameField, const QString& sourceField, bool idsInMaster,
                                 AnimalDetails::LineageLabel label)
{
    auto* box = new QGroupBox(title);
    box->setObjectName(name + QStringLiteral("Group"));
    QFormLayout* f = form(box);
    // The sire's and dam's ID and name are kept in Master, their sources and all of the grandparents in Master2.
    const Part namesPart = idsInMaster ? Part::Master : Part::Master2;
    const struct
    {
        const QString& field;
        Part part;
        const char* suffix;
        QString caption;
    } rows[] = {
        {idField, namesPart, "IdEdit", tr("ID")},
        {nameField, namesPart, "NameEdit", tr("Name")},
        {sourceField, Part::Master2, "SourceEdit", tr("Source")},
    };
    for (const auto& row : rows) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name + QString::fromLatin1(row.suffix));
        m_binder->bind(edit, row.part, row.field);
        f->addRow(row.caption, edit);
        if (qstrcmp(row.suffix, "IdEdit") == 0) {
            // The ID is a link to the ancestor's own record: the hand cursor shows while it holds an ID.
            m_idEdits << edit;
            // The filter handles Enter and left clicks. textChanged keeps the cursor in step as an
            // ID is typed or cleared.
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textChanged, this, &GenealogyPage::followLinks);
        }
    }
    auto* morph = new QLabel;
    morph->setObjectName(name + QStringLiteral("Morph"));
    morph->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = morph->font();
    bold.setBold(true);
    morph->setFont(bold);
    f->addRow(tr("Morph"), morph);
    m_morphs[label] = morph;
    return box;
}

// All hatch fields live in Master2. characters caps an edit at the width of that many '0' digits
// plus 20 pixels; 0 leaves it uncapped, so the clutch ID and colour edits grow with the form.
QWidget* GenealogyPage::buildHatch()
{
    auto* box = new QGroupBox(tr("Hatch"));
    box->setObjectName(QStringLiteral("hatchGroup"));
    QFormLayout* f = form(box);
    const auto addEdit = [&](const QString& field, const QString& name, const QString& caption, int characters) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        if (characters > 0)
            edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) + 20);
        m_binder->bind(edit, Part::Master2, field);
        f->addRow(caption, edit);
    };
    addEdit(QStringLiteral("ClutchID"), QStringLiteral("clutchIdEdit"), tr("Clutch ID"), 0);
    addEdit(QStringLiteral("HatchColor"), QStringLiteral("hatchColorEdit"), tr("Hatch Colour"), 0);
    auto* incubation = new QComboBox;
    incubation->setObjectName(QStringLiteral("incubationTypeCombo"));
    // Editable with NoInsert: a type other than the two offered can be typed, but the list itself
    // never grows.
    incubation->setEditable(true);
    incubation->setInsertPolicy(QComboBox::NoInsert);
    incubation->addItems({QStringLiteral("Maternal"), QStringLiteral("Artificial")});
    incubation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_binder->bind(incubation, Part::Master2, QStringLiteral("IncubationType"));
    f->addRow(tr("Incubation Type"), incubation);
    addEdit(QStringLiteral("IncubationDuration"), QStringLiteral("incubationDurationEdit"), tr("Incubation (days)"), 6);
    addEdit(QStringLiteral("Hatchweight"), QStringLiteral("hatchweightEdit"), tr("Hatch Weight (g)"), 10);
    return box;
}

void GenealogyPage::showRecord()
{
    // Loads first, then followState sets the read-only states and, after them, the link cursors
    // for the loaded IDs.
    m_binder->load();
    followState();
}

// Indexes lineageMorphs by position, so its entries must come in LineageLabel order and number at
// least LineageLabelCount. Each index matches the label that ancestor stored the label under.
void GenealogyPage::showLineage()
{
    const auto morphs = m_record.lineageMorphs();
    for (int i = 0; i < AnimalDetails::LineageLabelCount; ++i)
        m_morphs[i]->setText(morphs[i]);
}

void GenealogyPage::followState()
{
    m_binder->followState();
    followLinks();
}

// Example: an edit holding an ID shows the hand whether or not it is read-only. Once cleared, it
// shows the arrow if read-only, or the text cursor if editable.
void GenealogyPage::followLinks()
{
    // After the binder, which sets the edits' own cursor as it makes them read-only or editable.
    for (QLineEdit* edit : std::as_const(m_idEdits)) {
        if (!edit->text().isEmpty())
            edit->setCursor(Qt::PointingHandCursor);
        else
            edit->setCursor(edit->isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
    }
}

// Entering an ID edit sets the cursors again, which catches any state change since the last pass.
// A left press on an ID edit holding text emits ancestorRequested with that text and returns true,
// so the edit does not handle the press. Presses on empty IDs and with other buttons pass through,
// so an empty ID can still be typed into.
bool GenealogyPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::Enter && m_idEdits.contains(edit))
        followLinks();
    if (edit && event->type() == QEvent::MouseButtonPress && m_idEdits.contains(edit) && !edit->text().isEmpty() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Q_EMIT ancestorRequested(edit->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GenealogyPage::onBaconBits()
{
    // Pending edits are committed before the record's values are read and passed on with the
    // database and prompter.
    m_binder->commitPending();
    Genealogy::baconBits(m_ws.db(), m_prompter, m_record.values());
}

bool GenealogyPage::commitPending()
{
    return m_binder->commitPending();
}
