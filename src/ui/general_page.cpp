/*
 * Builds the General tab: seven group boxes in a grid that setPortrait rearranges, wrapped in a
 * frameless scroll area. Most fields are bound to a Master or Master2 field of the AnimalRecord
 * through one RecordBinder, which loads them, commits pending edits and follows the record's
 * editing state. Actions that write through the record or the database (date picks, species picks,
 * rack placement, ID entry) commit pending edits first, then reload the binder or emit
 * recordChanged. The species lists come from SpeciesChoices and are read on the first showRecord
 * or on reloadLists. The rack and bin lists are read from the database only when they are opened
 * or picked.
 */
#include "general_page.h"

#include "animal_photos.h"
#include "animal_record.h"
#include "date_field.h"
#include "morph_combo.h"
#include "picture_view.h"
#include "prompter.h"
#include "rack_placement.h"
#include "rack_store.h"
#include "record_binder.h"
#include "workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <functional>

namespace {

/** A combo box that tells before its list opens, so that the list can be filled afresh. */
class OpeningCombo : public QComboBox
{
public:
    // Runs just before the list is shown. While unset, the combo acts as a plain QComboBox.
    std::function<void()> beforeOpen;
    void showPopup() override
    {
        if (beforeOpen)
            beforeOpen();
        QComboBox::showPopup();
    }
};

} // namespace

namespace {

using Part = AnimalValues::Part;

// Every group box gets an object name so that it can be found by name.
QGroupBox* group(const QString& title, const QString& name)
{
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    return box;
}

// Same form style as the other pages: fields grow and captions sit right-aligned.
QFormLayout* form(QGroupBox* box)
{
    auto* layout = new QFormLayout(box);
    layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return layout;
}

/** A field that holds a few characters only (prices, numbers) is not drawn as wide as a name. */
void narrow(QWidget* w, int characters)
{
    // Example: 12 characters gives the width of twelve '0' digits in the widget's own font, plus
    // 20 pixels.
    w->setMaximumWidth(w->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) + 20);
}

} // namespace

// m_groups keeps the build order, because setPortrait's placement tables match groups by position.
// setPortrait(false) starts the page in landscape. followState runs last so the new widgets match
// the record's state.
GeneralPage::GeneralPage(Workspace& ws, AnimalRecord& record, AnimalPhotos& photos, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_record(record), m_photos(photos), m_prompter(prompter),
      m_binder(new RecordBinder(record, prompter, ws, this))
{
    setObjectName(QStringLiteral("GeneralTab"));
    auto* content = new QWidget;
    m_grid = new QGridLayout(content);
    m_groups = {buildIdentity(), buildDates(),     buildPrices(), buildPicture(),
                buildHousing(),  buildMicrochip(), buildNotes()};
    setPortrait(false);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("generalScroll"));
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    followState();
}

QLineEdit* GeneralPage::lineEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// Each date is bound by its text like any edit and also offers a picker that opens on the
// workspace clock's today. A picked date does not go through the edit: pending edits are
// committed, pickDate stores the date for the given part and field (its error is shown if it
// refuses), and the binder reloads so every field shows the stored values.
DateField* GeneralPage::dateField(const QString& name, bool master2, const QString& field)
{
    auto* date = new DateField(name);
    date->setPickerDate(m_ws.clock().today());
    const Part part = master2 ? Part::Master2 : Part::Master;
    m_binder->bind(date->edit(), part, field);
    connect(date, &DateField::datePicked, this, [this, part, field](const QDate& picked) {
        commitPending();
        QString error;
        if (!m_record.pickDate(part, field, picked, &error))
            m_prompter.error(error);
        m_binder->load();
    });
    // Collected so followState can enable the picker buttons only while editing.
    m_dates << date;
    return date;
}

QWidget* GeneralPage::buildIdentity()
{
    QGroupBox* box = group(tr("Animal"), QStringLiteral("identityGroup"));
    QFormLayout* f = form(box);

    m_id = lineEdit(QStringLiteral("idEdit"));
    m_binder->bind(m_id, Part::Master, QStringLiteral("Id"));
    // onIdEntered acts only while a new record is being inserted with a typeable ID.
    connect(m_id, &QLineEdit::editingFinished, this, &GeneralPage::onIdEntered);
    f->addRow(tr("ID"), m_id);

    m_name = lineEdit(QStringLiteral("nameEdit"));
    m_binder->bind(m_name, Part::Master, QStringLiteral("Name"));
    f->addRow(tr("Name"), m_name);

    m_commonName = new QComboBox;
    m_commonName->setObjectName(QStringLiteral("commonNameCombo"));
    m_species = new QComboBox;
    m_species->setObjectName(QStringLiteral("speciesCombo"));
    // Both names take typed text. NoInsert keeps typed names out of the lists, whose rows must
    // stay in step with m_choices because onSpeciesPicked uses the row index into it.
    for (QComboBox* combo : {m_commonName, m_species}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    m_binder->bind(m_commonName, Part::Master, QStringLiteral("CommonName"));
    m_binder->bind(m_species, Part::Master, QStringLiteral("Species"));
    // activated is emitted only when the keeper picks a row, so filling the combos while a record
    // loads triggers no pick.
    connect(m_commonName, &QComboBox::activated, this, [this](int index) { onSpeciesPicked(true, index); });
    connect(m_species, &QComboBox::activated, this, [this](int index) { onSpeciesPicked(false, index); });
    f->addRow(tr("Common Name"), m_commonName);
    // withLookUp puts a field and a look-up button in one row. The button re-emits the given
    // signal of this page, and it is not auto-default, so Enter in a field does not press it.
    const auto withLookUp = [this](QWidget* field, const char* name, auto signal) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(field, 1);
        auto* button = new QPushButton(QStringLiteral("Look Up Species"));
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, signal);
        layout->addWidget(button);
        return row;
    };
    f->addRow(tr("Species"), withLookUp(m_species, "lookUpSpeciesButton", &GeneralPage::speciesLookupRequested));

    QLineEdit* locality = lineEdit(QStringLiteral("localityEdit"));
    m_binder->bind(locality, Part::Master, QStringLiteral("Locality"));
    f->addRow(tr("Locality"), locality);

    m_morph = new MorphCombo(m_record);
    m_morph->setObjectName(QStringLiteral("morphCombo"));
    m_morph->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_morph->setMinimumContentsLength(12);
    m_morph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Bound in EditElsewhere mode. The combo's own commitPending runs next to the binder's in this
    // page's commitPending.
    m_binder->bind(m_morph, Part::Master, QStringLiteral("Morph"), RecordBinder::Mode::EditElsewhere);
    f->addRow(tr("Morph"), withLookUp(m_morph, "lookUpMorphButton", &GeneralPage::morphLookupRequested));

    auto* sex = new QComboBox;
    sex->setObjectName(QStringLiteral("sexCombo"));
    // The empty first item allows a record with no sex set.
    sex->addItems({QString(), QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("U")});
    narrow(sex, 4);
    m_binder->bind(sex, Part::Master, QStringLiteral("Sex"));
    f->addRow(tr("Sex"), sex);

    const QList<std::pair<QString, QString>> more = {
        {QStringLiteral("bloodline"), tr("Bloodline")},
        {QStringLiteral("origin"), tr("Origin")},
        {QStringLiteral("previd"), tr("Previous ID")},
    };
    for (const auto& [field, caption] : more) {
        QLineEdit* edit = lineEdit(field + QStringLiteral("Edit"));
        m_binder->bind(edit, Part::Master, field);
        f->addRow(caption, edit);
    }
    return box;
}

QWidget* GeneralPage::buildDates()
{
    QGroupBox* box = group(tr("Dates and Source"), QStringLiteral("datesGroup"));
    QFormLayout* f = form(box);
    // The bool picks Master2: the birth and in dates are Master fields, the out and death dates
    // Master2.
    f->addRow(tr("Date of Birth"), dateField(QStringLiteral("dob"), false, QStringLiteral("DOB")));
    f->addRow(tr("Date In"), dateField(QStringLiteral("dateIn"), false, QStringLiteral("DateIn")));
    f->addRow(tr("Date Out"), dateField(QStringLiteral("dateOut"), true, QStringLiteral("DateOut")));
    f->addRow(tr("Date of Death"), dateField(QStringLiteral("dod"), true, QStringLiteral("DOD")));
    QLineEdit* source = lineEdit(QStringLiteral("sourceEdit"));
    m_binder->bind(source, Part::Master, QStringLiteral("Source"));
    f->addRow(tr("Source"), source);
    QLineEdit* soldTo = lineEdit(QStringLiteral("soldtoEdit"));
    m_binder->bind(soldTo, Part::Master, QStringLiteral("soldto"));
    f->addRow(tr("Sold To"), soldTo);
    return box;
}

// The labels and edits of the four prices go into m_financial so setFinancialHidden can hide them
// together. Cost and market come from Master, the asking and sold prices from Master2.
QWidget* GeneralPage::buildPrices()
{
    m_prices = group(tr("Prices"), QStringLiteral("pricesGroup"));
    QFormLayout* f = form(m_prices);
    const struct
    {
        const char* name;
        Part part;
        const char* field;
        const char* caption;
    } prices[] = {
        {"cost", Part::Master, "Cost", "Purchase Price"},
        {"askingPrice", Part::Master2, "AskingPrice", "Asking Price"},
        {"soldPrice", Part::Master2, "SoldPrice", "Sold Price"},
        {"market", Part::Master, "Market", "Market Price"},
    };
    for (const auto& p : prices) {
        auto* label = new QLabel(QString::fromLatin1(p.caption));
        label->setObjectName(QString::fromLatin1(p.name) + QStringLiteral("Label"));
        QLineEdit* edit = lineEdit(QString::fromLatin1(p.name) + QStringLiteral("Edit"));
        edit->setAlignment(Qt::AlignRight);
        narrow(edit, 12);
        m_binder->bind(edit, p.part, QString::fromLatin1(p.field));
        f->addRow(label, edit);
        m_financial << label << edit;
    }
    return m_prices;
}

// The picture passes clicks on as pictureClicked. The bar code label is filled from animalCode in
// showRecord and can be selected with the mouse.
QWidget* GeneralPage::buildPicture()
{
    QGroupBox* box = group(tr("Picture"), QStringLiteral("pictureGroup"));
    auto* layout = new QVBoxLayout(box);
    m_picture = new PictureView;
    m_picture->setObjectName(QStringLiteral("generalPicture"));
    m_picture->setMinimumSize(240, 200);
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->setToolTip(tr("Show the Photos tab"));
    connect(m_picture, &PictureView::clicked, this, &GeneralPage::pictureClicked);
    layout->addWidget(m_picture, 1);

    auto* codeRow = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("BarCode"));
    caption->setObjectName(QStringLiteral("barCodeCaption"));
    m_code = new QLabel;
    m_code->setObjectName(QStringLiteral("barCodeValue"));
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = m_code->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    m_code->setFont(mono);
    codeRow->addWidget(caption);
    codeRow->addWidget(m_code, 1);
    layout->addLayout(codeRow);
    return box;
}

QWidget* GeneralPage::buildHousing()
{
    QGroupBox* box = group(tr("Housing"), QStringLiteral("housingGroup"));
    QFormLayout* f = form(box);
    QLineEdit* location = lineEdit(QStringLiteral("locationEdit"));
    m_binder->bind(location, Part::Master, QStringLiteral("location"));
    f->addRow(tr("Location"), location);
    QLineEdit* cage = lineEdit(QStringLiteral("cagetypeEdit"));
    m_binder->bind(cage, Part::Master, QStringLiteral("cagetype"));
    f->addRow(QStringLiteral("Cage/Tub Type (right click)"), cage);

    auto* place = new QHBoxLayout;
    QLineEdit* rack = lineEdit(QStringLiteral("rackEdit"));
    QLineEdit* tub = lineEdit(QStringLiteral("tubEdit"));
    // ShowOnly: rack and tub change through the lists below and RackPlacement, not by typing.
    m_binder->bind(rack, Part::Master, QStringLiteral("rackid"), RecordBinder::Mode::ShowOnly);
    m_binder->bind(tub, Part::Master, QStringLiteral("tubid"), RecordBinder::Mode::ShowOnly);
    narrow(tub, 5);
    place->addWidget(rack, 1);
    place->addWidget(new QLabel(tr("Tub")));
    place->addWidget(tub);
    f->addRow(tr("Housed in Rack"), place);

    // The Rack and Bin Number lists place the animal; the rack list is filled each time it opens.
    auto* lists = new QHBoxLayout;
    auto* rackList = new OpeningCombo;
    rackList->setObjectName(QStringLiteral("rackList"));
    rackList->setEditable(true);
    rackList->setInsertPolicy(QComboBox::NoInsert);
    // Refilling on each opening picks up racks stored since the last time. The typed text stays
    // current if it is still a rack ID; otherwise findText gives -1 and no row is current. The bin
    // list is emptied because its bins came from the rack picked before.
    rackList->beforeOpen = [this] {
        const QString typed = m_rackList->currentText();
        m_rackList->clear();
        m_rackList->addItems(RackStore(m_ws.db(), m_prompter).rackIds());
        m_rackList->setCurrentIndex(m_rackList->findText(typed));
        m_binList->clear();
    };
    m_rackList = rackList;
    m_binList = new QComboBox;
    m_binList->setObjectName(QStringLiteral("binList"));
    m_binList->setEditable(true);
    m_binList->setInsertPolicy(QComboBox::NoInsert);
    lists->addWidget(m_rackList, 1);
    lists->addWidget(new QLabel(QStringLiteral("Bin Number")));
    lists->addWidget(m_binList);
    f->addRow(QStringLiteral("Rack"), lists);
    connect(m_rackList, &QComboBox::activated, this, &GeneralPage::onRackPicked);
    connect(m_binList, &QComboBox::activated, this, &GeneralPage::onBinPicked);

    QLineEdit* interval = lineEdit(QStringLiteral("feedingIntervalEdit"));
    narrow(interval, 6);
    m_binder->bind(interval, Part::Master2, QStringLiteral("FeedingInterval"));
    f->addRow(tr("Feeding Interval (days)"), interval);

    auto* inactive = new QCheckBox(QStringLiteral("Inactive Record"));
    inactive->setObjectName(QStringLiteral("inactiveCheck"));
    m_binder->bind(inactive, Part::Master, QStringLiteral("Inactive"));
    f->addRow(QString(), inactive);
    return box;
}

// Fills the bin list with the picked rack's bin numbers and leaves none current, so only a real
// pick of a bin reaches onBinPicked. An empty rack text leaves the bin list empty.
void GeneralPage::onRackPicked()
{
    const QString rackId = m_rackList->currentText();
    m_binList->clear();
    if (rackId.isEmpty())
        return;
    m_binList->addItems(RackPlacement(m_ws.db(), m_prompter).binNumbers(rackId));
    m_binList->setCurrentIndex(-1);
}

void GeneralPage::onBinPicked()
{
    const QString rackId = m_rackList->currentText();
    const QString bin = m_binList->currentText();
    if (rackId.isEmpty() || bin.isEmpty())
        return;
    // Pending edits are stored first: the place is written straight to the stored animal.
    commitPending();
    // A record being edited is saved first. If saving fails, recordChanged is still emitted and
    // nothing is placed.
    if (m_record.isEditing() && !m_record.save()) {
        Q_EMIT recordChanged();
        return;
    }
    const QString id = m_record.currentId();
    // Without a current ID there is no stored animal to place.
    if (id.isEmpty())
        return;
    // Whatever the outcome, both lists are cleared, the record is refreshed and recordChanged is
    // emitted. placedInRack is emitted only when placeFromList reports success.
    const bool placed = RackPlacement(m_ws.db(), m_prompter).placeFromList(id, rackId, bin);
    m_rackList->clear();
    m_binList->clear();
    m_record.refresh();
    Q_EMIT recordChanged();
    if (placed)
        Q_EMIT placedInRack();
}

QWidget* GeneralPage::buildMicrochip()
{
    QGroupBox* box = group(tr("Microchip"), QStringLiteral("microchipGroup"));
    QFormLayout* f = form(box);
    QLineEdit* chip = lineEdit(QStringLiteral("microChipIdEdit"));
    m_binder->bind(chip, Part::Master2, QStringLiteral("MicroChipID"));
    f->addRow(tr("Microchip ID"), chip);
    auto* info = new QPlainTextEdit;
    info->setObjectName(QStringLiteral("microChipInfoEdit"));
    // Tab moves focus on to the next field instead of typing a tab into the box.
    info->setTabChangesFocus(true);
    m_binder->bind(info, Part::Master2, QStringLiteral("MicroChipInfo"));
    f->addRow(tr("Microchip Info"), info);
    return box;
}

QWidget* GeneralPage::buildNotes()
{
    QGroupBox* box = group(tr("Notes"), QStringLiteral("notesGroup"));
    auto* layout = new QVBoxLayout(box);
    auto* notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("notesEdit"));
    // Same as the microchip info: Tab leaves the notes box.
    notes->setTabChangesFocus(true);
    m_binder->bind(notes, Part::Master, QStringLiteral("Notes"));
    layout->addWidget(notes);
    return box;
}

// Rows go into both combos in the same order, so one index means the same choice in each and in
// m_choices. The texts that were showing are put back after the lists are rebuilt.
void GeneralPage::reloadLists()
{
    m_choices = SpeciesChoices::all(m_ws.db());
    const QString common = m_commonName->currentText();
    const QString species = m_species->currentText();
    m_commonName->clear();
    m_species->clear();
    for (const SpeciesChoices::Choice& c : m_choices) {
        m_commonName->addItem(c.commonName);
        m_species->addItem(c.species);
    }
    m_commonName->setEditText(common);
    m_species->setEditText(species);
}

void GeneralPage::showRecord()
{
    // The lists are read only while m_choices is empty. If SpeciesChoices returns no rows, they
    // are read again on every showing.
    if (m_choices.isEmpty())
        reloadLists();
    m_binder->load();
    m_code->setText(m_record.animalCode());
    showPicture();
    followState();
}

void GeneralPage::showPicture()
{
    const QString id = m_record.currentId();
    // A record without an ID, such as a new one, shows an empty picture instead of asking the
    // photos for one.
    m_picture->setImage(id.isEmpty() ? QImage() : m_photos.defaultPicture(id));
}

void GeneralPage::followState()
{
    m_binder->followState();
    const bool editing = m_record.isEditing();
    for (DateField* date : std::as_const(m_dates))
        date->pickerButton()->setEnabled(editing);
    // The ID's read-only flag follows idFieldEnabled rather than the binder. It is set after the
    // binder's pass, so this setting is the one that holds.
    m_id->setReadOnly(!m_record.idFieldEnabled());
    // The ID stands out while the keeper types it and looks like the read-only fields otherwise.
    QPalette palette = m_id->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette(m_id).color(m_record.idFieldEnabled() ? QPalette::Base : QPalette::Window));
    m_id->setPalette(palette);
}

bool GeneralPage::commitPending()
{
    // The binder's result is taken first, so short-circuiting in the line below never skips the
    // morph combo's commit. The result is true only when both commits succeed.
    const bool fields = m_binder->commitPending();
    return m_morph->commitPending() && fields;
}

void GeneralPage::setFinancialHidden(bool hidden)
{
    for (QWidget* w : std::as_const(m_financial))
        w->setHidden(hidden);
    // Hides the price group itself as well as its rows.
    m_prices->setHidden(hidden);
}

void GeneralPage::setPortrait(bool portrait)
{
    // Every group is taken out, and the stretches of rows and columns 0 to 3 are reset, before the
    // new places apply, so no stretch from the other layout is left over.
    for (QWidget* group : std::as_const(m_groups))
        m_grid->removeWidget(group);
    for (int i = 0; i < 4; ++i) {
        m_grid->setColumnStretch(i, 0);
        m_grid->setRowStretch(i, 0);
    }
    // Each entry: row, column, row span, column span, in the order the groups were built.
    using Place = std::array<int, 4>;
    // Landscape: identity spans rows 0-1 of column 0, dates and prices stack in column 1, and the
    // picture spans rows 0-1 of column 2. Housing, microchip and notes fill row 2, which
    // stretches. Portrait uses two columns with notes across both in row 3, which stretches. Both
    // tables hold seven entries, one per built group.
    static const Place landscape[] = {{0, 0, 2, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {0, 2, 2, 1},
                                      {2, 0, 1, 1}, {2, 1, 1, 1}, {2, 2, 1, 1}};
    static const Place tall[] = {{0, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 1},
                                 {2, 0, 1, 1}, {2, 1, 1, 1}, {3, 0, 1, 2}};
    const Place* places = portrait ? tall : landscape;
    for (int i = 0; i < m_groups.size(); ++i)
        m_grid->addWidget(m_groups.at(i), places[i][0], places[i][1], places[i][2], places[i][3]);
    const int columns = portrait ? 2 : 3;
    for (int i = 0; i < columns; ++i)
        m_grid->setColumnStretch(i, 1);
    m_grid->setRowStretch(portrait ? 3 : 2, 1);
}

void GeneralPage::focusId()
{
    m_id->setFocus();
}

void GeneralPage::focusName()
{
    m_name->setFocus();
}

void GeneralPage::onIdEntered()
{
    // Only a new record being inserted, whose ID may be typed, takes an entered ID.
    if (m_record.state() != AnimalRecord::State::Inserting || !m_record.idFieldEnabled())
        return;
    // Any outcome other than Empty emits recordChanged.
    if (m_record.enterId(m_id->text()) == AnimalRecord::IdOutcome::Empty)
        return;
    Q_EMIT recordChanged();
}

void GeneralPage::onSpeciesPicked(bool byCommonName, int index)
{
    // Ignored when the record is not being edited or the index is outside m_choices. Indexes from
    // reloadLists' rows always fall inside it.
    if (!m_record.isEditing() || index < 0 || index >= m_choices.size())
        return;
    // Picking a row of the species list fills both names from that row, as the look-up does.
    const SpeciesChoices::Choice& choice = m_choices.at(index);
    commitPending();
    QString error;
    // Example: picking row 3 of the common names stores m_choices[3].species as Species. The
    // binder then reloads, so both combos show the pair.
    const bool ok = byCommonName
                        ? m_record.setValue(Part::Master, QStringLiteral("Species"), choice.species, &error)
                        : m_record.setValue(Part::Master, QStringLiteral("CommonName"), choice.commonName, &error);
    m_binder->load();
    if (!ok)
        m_prompter.error(error);
}
