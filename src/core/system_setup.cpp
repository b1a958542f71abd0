/*
 * Carries out the setup dialog's rules on top of the workspace. Switch and format files are
 * written and deleted through SettingsFiles. The lines of zv.ini are held in m_zv until saveZv
 * writes them, and some setters also change the workspace's run state at once. The single
 * usersetup row moves as a QVariantMap keyed by column name: readRow fills it with values typed
 * per column, segment and putSegment convert one hatchling segment to and from it, and storeRow
 * writes back only the columns that differ. This workstation's rows of reports are read in table
 * order and changed one field at a time inside an immediate transaction.
 */
#include "system_setup.h"

#include "animal_photos.h"
#include "animal_record.h"
#include "database.h"
#include "installation.h"
#include "paths.h"
#include "report_settings_store.h"
#include "schema.h"
#include "workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace {

// Stores the message only when the caller gave a place for it, and always returns false, so
// callers can end with `return fail(error, ...)`.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Builds a segment column name from the segment number and a suffix; for example, k = 2 and
// "chars" give "s2chars".
QString segmentField(int k, const char* suffix)
{
    return QStringLiteral("s%1%2").arg(k).arg(QLatin1String(suffix));
}

// Asks the data model, not the database, whether a usersetup column is boolean; a name the model
// does not know gives false.
bool isBooleanField(const QString& name)
{
    const Schema::Field* f = Schema::table(QStringLiteral("usersetup"))->field(name);
    return f && f->type == Schema::FieldType::Boolean;
}

} // namespace

// The zv.ini lines are read once here. loadZv reads them again and also copies their settings into
// the workspace.
SystemSetup::SystemSetup(Workspace& ws) : m_ws(ws), m_zv(ZvIni::load(ws.files())) {}

const QList<SystemSetup::SwitchControl>& SystemSetup::switchControls()
{
    // Built on the first call and kept for the run, so the returned reference stays valid for any
    // caller.
    static const QList<SwitchControl> controls{
        {SettingFile::ActivityColours, "Use Colors In Activity Grid"},
        {SettingFile::BackupOnClose, "Auto Backup on Close"},
        {SettingFile::StartupBackup, "Auto Backup on Startup"},
        {SettingFile::BackupReminder, "Backup Reminder on Close"},
        {SettingFile::UseDate, "Use Record Date Dialog at Startup."},
        {SettingFile::ActivityTab, "Default to Activity Tab on Startup."},
        {SettingFile::Splash, "Hide Splash Screen at Startup."},
        {SettingFile::PrintClutch, "Auto Print Clutch Label on Clutch Activity."},
        {SettingFile::AutoPrintGenTrack, "Auto Print Barcode Labels After Tracking Generation."},
        {SettingFile::UseAltForBaby, "Print ALT labels during hatchling generation"},
    };
    return controls;
}

QStringList SystemSetup::cardCaptions()
{
    return {QStringLiteral("4x6 Card"), QStringLiteral("5x7 Card")};
}

QStringList SystemSetup::labelCaptions()
{
    return {QStringLiteral("2.25 Inch x 1.25 Inch"), QStringLiteral("3 Inch x 1 Inch (Freedom Breeder Rack Style)"),
            QStringLiteral("2 Inch x 1 Inch")};
}

// An existing backup2.ini is used as it is, with its first line as the folder. Only a missing file
// is created, holding that one line. A failed write gives nullopt, with the message in error.
std::optional<QString> SystemSetup::backupFolderAtStart(QString* error)
{
    const SettingsFiles files = m_ws.files();
    if (files.exists(SettingFile::Backup2Ini))
        return files.line(SettingFile::Backup2Ini, 1);
    const QString folder = m_ws.installationPath() + QStringLiteral("backups");
    if (!files.writeLines(SettingFile::Backup2Ini, {folder}, error))
        return std::nullopt;
    return folder;
}

// Reloading from disk drops any held edits not yet saved. The date format and feeder tracking are
// then copied into the workspace fields the rest of the run uses.
void SystemSetup::loadZv()
{
    m_zv = ZvIni::load(m_ws.files());
    m_ws.usDateFormat = m_zv.usDateFormat();
    m_ws.feederTracking = m_zv.feederTrackingOn();
}

// copyTemplates signals failure with a negative count; a count of zero still counts as success.
bool SystemSetup::addWorkstationReportRows(QString* error)
{
    return ReportSettingsStore::copyTemplates(m_ws.db(), m_ws.workstation(), error) >= 0;
}

void SystemSetup::setUsDateFormat(bool on)
{
    m_zv.setLine(1, on ? QStringLiteral("usadate") : QStringLiteral("eurodate"));
    m_ws.usDateFormat = on;
}

void SystemSetup::setFeederTracking(bool on)
{
    m_zv.setLine(4, on ? QStringLiteral("true") : QStringLiteral("false"));
    m_ws.feederTracking = on;
}

bool SystemSetup::saveZv(QString* error)
{
    return m_zv.save(m_ws.files(), error);
}

// Turning on one of the two backup-on-close switches selects it and deletes the other's file
// through selectSwitch. Turning either of them off takes the plain path below and leaves the other
// as it is.
bool SystemSetup::setSwitch(SettingFile file, bool on, QList<SettingFile>* turnedOff, QString* error)
{
    const SettingsFiles files = m_ws.files();
    if (on && (file == SettingFile::BackupOnClose || file == SettingFile::BackupReminder)) {
        const SettingFile other =
            file == SettingFile::BackupOnClose ? SettingFile::BackupReminder : SettingFile::BackupOnClose;
        // Read before the change, so turnedOff gets the other switch only when it really was on.
        // For example, turning BackupOnClose on while BackupReminder is on appends BackupReminder.
        const bool wasOn = files.isOn(other);
        if (!files.selectSwitch({file, other}, file, error))
            return false;
        if (wasOn && turnedOff)
            turnedOff->append(other);
        return true;
    }
    // Every other switch, and either backup switch being turned off, is written or deleted on its
    // own.
    if (!files.setSwitch(file, on, error))
        return false;
    // Of all the switches, only activity colours is mirrored into the workspace flags here.
    if (file == SettingFile::ActivityColours)
        m_ws.flags.activityColours = on;
    return true;
}

bool SystemSetup::setCardFormat(PrintFormats::Card card, QString* error)
{
    // Any card value other than Card5x7 selects the 4x6 file.
    return m_ws.files().selectSwitch({SettingFile::Card4x6, SettingFile::Card5x7},
                                     card == PrintFormats::Card::Card5x7 ? SettingFile::Card5x7 : SettingFile::Card4x6,
                                     error);
}

bool SystemSetup::setLabelFormat(PrintFormats::Label label, QString* error)
{
    // LabelStandard is the result for any label value other than Freedom and Inch2x1.
    SettingFile chosen = SettingFile::LabelStandard;
    if (label == PrintFormats::Label::Freedom)
        chosen = SettingFile::LabelFreedom;
    else if (label == PrintFormats::Label::Inch2x1)
        chosen = SettingFile::Label21;
    return m_ws.files().selectSwitch({SettingFile::LabelStandard, SettingFile::LabelFreedom, SettingFile::Label21},
                                     chosen, error);
}

const QList<SystemSetup::ContactField>& SystemSetup::contactFields()
{
    // Pairs each usersetup column with its caption; only State has a different caption.
    static const QList<ContactField> fields{
        {"Name", "Name"}, {"Address", "Address"}, {"City", "City"},       {"State", "State/Province"},
        {"Zip", "Zip"},   {"Zip4", "Zip4"},       {"Country", "Country"}, {"Phone", "Phone"},
        {"Fax", "Fax"},   {"Email", "Email"},     {"Website", "Website"},
    };
    return fields;
}

// The order of these names is the column order of readRow's SELECT, and readRow matches values to
// names by position. The count is 11 contact fields, plus 4 more, plus 8 columns for each of the
// four segments: 47 names.
QStringList SystemSetup::editedFields()
{
    QStringList names;
    for (const ContactField& f : contactFields())
        names << QString::fromLatin1(f.field);
    names << QStringLiteral("Logo") << QStringLiteral("Hidefinancial") << QStringLiteral("DefaultIdPrefix")
          << QStringLiteral("NextIDNumber");
    for (int k = 1; k <= 4; ++k) {
        for (const char* s : {"num", "auto", "year", "value", "alpha", "chars", "text", "prompt"})
            names << segmentField(k, s);
    }
    return names;
}

std::optional<QVariantMap> SystemSetup::readRow(QString* error)
{
    // Every name goes straight into the column list, so each must be a usersetup column. Only the
    // first row in table order is read.
    const QStringList names = editedFields();
    QSqlQuery q;
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT %1 FROM usersetup ORDER BY %2 LIMIT 1")
                              .arg(names.join(QStringLiteral(", ")), Database::tableOrder()),
                          {}, error))
        return std::nullopt;
    // An empty usersetup table gives nullopt with a message, not an empty map.
    if (!q.next()) {
        fail(error, QStringLiteral("The setup row is missing from usersetup."));
        return std::nullopt;
    }
    QVariantMap row;
    // Each value is converted by kind, so that storeRow's comparison with the edited map compares
    // like with like. Booleans become true or false from a zero or non-zero int, and Logo becomes
    // bytes. NextIDNumber and each s<k>chars become a 64-bit number, or an invalid QVariant for
    // NULL. All others become text, with NULL as an empty string.
    for (int i = 0; i < names.size(); ++i) {
        const QVariant v = q.value(i);
        if (isBooleanField(names[i]))
            row[names[i]] = v.toInt() != 0;
        else if (names[i] == QLatin1String("Logo"))
            row[names[i]] = v.toByteArray();
        else if (names[i] == QLatin1String("NextIDNumber") || names[i].endsWith(QLatin1String("chars")))
            row[names[i]] = v.isNull() ? QVariant() : QVariant(v.toLongLong());
        else
            row[names[i]] = v.isNull() ? QString() : v.toString();
    }
    return row;
}

bool SystemSetup::storeRow(const QVariantMap& original, const QVariantMap& edited, int* changed, QString* error)
{
    // changed starts at 0, so every early return reports that no field was written.
    if (changed)
        *changed = 0;
    QStringList fields;
    QVariantList values;
    QList<std::pair<QString, QString>> texts;
    // Only keys whose edited value differs from the original are gathered. Keys the data model
    // does not know for usersetup are skipped without a message.
    for (auto it = edited.constBegin(); it != edited.constEnd(); ++it) {
        if (original.value(it.key()) == it.value())
            continue;
        const Schema::Field* f = Schema::table(QStringLiteral("usersetup"))->field(it.key());
        if (!f)
            continue;
        QVariant value = it.value();
        // Booleans go to the database as 1 or 0. Text is gathered for the width check as edited,
        // and an empty text is written as NULL, which readRow turns back into an empty text.
        if (f->type == Schema::FieldType::Boolean) {
            value = value.toBool() ? 1 : 0;
        } else if (f->type == Schema::FieldType::Text) {
            texts << std::pair{f->name, value.toString()};
            if (value.toString().isEmpty())
                value = QVariant();
        }
        fields << f->name;
        values << value;
    }
    // All changed texts are checked before any write, so one text that is too long stores nothing
    // at all.
    if (const QString tooLong = Schema::widthError(QStringLiteral("usersetup"), texts); !tooLong.isEmpty())
        return fail(error, tooLong + QStringLiteral(" Nothing was stored."));
    // No difference means nothing to write; this is success, with changed left at 0.
    if (fields.isEmpty())
        return true;

    Database& db = m_ws.db();
    // The row key is read under the immediate transaction, so the update goes to whichever row is
    // first at the moment of writing.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive())
        return fail(error, tx.error());
    const QVariant key = db.scalar(
        QStringLiteral("SELECT %1 FROM usersetup ORDER BY %2 LIMIT 1").arg(Database::rowKey(), Database::tableOrder()),
        {}, error);
    if (!key.isValid())
        return fail(error, QStringLiteral("The setup row is missing from usersetup; nothing was stored."));
    QStringList sets;
    for (const QString& f : fields)
        sets << f + QStringLiteral(" = ?");
    // Values come in field order with the key last, matching the placeholders. For example, the
    // fields Name and Zip give "SET Name = ?, Zip = ? WHERE <row key> = ?" with the values {name,
    // zip, key}.
    if (!db.exec(QStringLiteral("UPDATE usersetup SET %1 WHERE %2 = ?")
                     .arg(sets.join(QStringLiteral(", ")), Database::rowKey()),
                 values + QVariantList{key}, error))
        return false;
    if (!tx.commit(error))
        return false;
    // Set only after the commit succeeds, so a failed commit leaves it at 0.
    if (changed)
        *changed = int(fields.size());
    return true;
}

bool SystemSetup::readLogo(const QString& path, QByteArray* jpeg, QString* error)
{
    QString problem;
    // Reading and converting the picture is left to AnimalPhotos. On failure, its message is
    // passed on with a note that the logo is unchanged.
    if (AnimalPhotos::readPictureFile(path, jpeg, &problem))
        return true;
    return fail(error, problem + QStringLiteral(" The logo was not changed."));
}

HatchlingSegment SystemSetup::segment(const QVariantMap& row, int k)
{
    // Missing keys read as false, empty text or 0, so a map without this segment's columns gives a
    // segment with everything off.
    HatchlingSegment s;
    s.numeric = row.value(segmentField(k, "num")).toBool();
    s.autoIncrement = row.value(segmentField(k, "auto")).toBool();
    s.twoDigitYear = row.value(segmentField(k, "year")).toBool();
    s.alpha = row.value(segmentField(k, "alpha")).toBool();
    s.prompt = row.value(segmentField(k, "prompt")).toBool();
    s.value = row.value(segmentField(k, "value")).toString();
    const QVariant text = row.value(segmentField(k, "text"));
    s.text = text.toString();
    s.chars = row.value(segmentField(k, "chars")).toInt();
    return s;
}

void SystemSetup::putSegment(QVariantMap* row, int k, const HatchlingSegment& s)
{
    // The copy taken first lets the text and chars tests below compare against the values from
    // before this call.
    const QVariantMap before = *row;
    (*row)[segmentField(k, "num")] = s.numeric;
    (*row)[segmentField(k, "auto")] = s.autoIncrement;
    (*row)[segmentField(k, "year")] = s.twoDigitYear;
    (*row)[segmentField(k, "alpha")] = s.alpha;
    (*row)[segmentField(k, "prompt")] = s.prompt;
    (*row)[segmentField(k, "value")] = s.value;
    // An empty text is not stored over an empty (NULL) field.
    const QVariant oldText = before.value(segmentField(k, "text"));
    // An empty text is not written when the old text is empty or absent. Any other case, including
    // clearing a non-empty text, writes the new text.
    if (!(oldText.toString().isEmpty() && s.text.isEmpty()))
        (*row)[segmentField(k, "text")] = s.text;
    const QVariant oldChars = before.value(segmentField(k, "chars"));
    // A chars of 0 is not written over a NULL chars, which readRow holds as an invalid QVariant.
    // Writing 0 there would differ from the original and store 0 in place of NULL. For example,
    // old NULL with new 0 leaves the key alone, while old NULL with new 3 writes 3.
    if (!(oldChars.isNull() && s.chars == 0))
        (*row)[segmentField(k, "chars")] = qlonglong(s.chars);
}

bool SystemSetup::hideFinancial() const
{
    // The answer comes from AnimalRecord reading the workspace database, not from a row map the
    // dialog holds.
    return AnimalRecord::hideFinancialEdits(m_ws.db());
}

QString SystemSetup::folderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    // An empty name is reported as a missing folder before QFileInfo is consulted.
    if (folder.isEmpty() || !info.isDir())
        return QStringLiteral("The folder %1 does not exist. Nothing was changed.").arg(folder);
    // The file system's own answer: a share may refuse writing whatever the permission bits say.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("vexlo-write-test-XXXXXX")));
    // QTemporaryFile removes the probe when it goes out of scope, so the check leaves no file
    // behind.
    if (!probe.open())
        return QStringLiteral("The folder %1 cannot be written (%2). Nothing was changed.")
            .arg(folder, probe.errorString());
    return {};
}

QString SystemSetup::dataPathFromFile(const QString& file, QString* error)
{
    // The folder comes from the chosen file's absolute path, in the form Paths::asFolder gives. It
    // must first pass folderProblem and only then the installation check, so the message is the
    // first problem found.
    const QString folder = Paths::asFolder(QFileInfo(file).absolutePath());
    QString problem = folderProblem(folder);
    if (problem.isEmpty())
        problem = Installation::checkExistingPath(folder);
    if (!problem.isEmpty()) {
        fail(error, problem);
        return {};
    }
    return folder;
}

bool SystemSetup::setDataPath(const QString& folder, QString* error)
{
    m_zv.setLine(2, folder);
    return saveZv(error);
}

QString SystemSetup::exportPathFromFile(const QString& file, QString* error)
{
    // Same as dataPathFromFile but without the installation check: any existing, writable folder
    // is accepted.
    const QString folder = Paths::asFolder(QFileInfo(file).absolutePath());
    if (const QString problem = folderProblem(folder); !problem.isEmpty()) {
        fail(error, problem);
        return {};
    }
    return folder;
}

bool SystemSetup::setReportExportPath(const QString& folder, QString* error)
{
    m_zv.setLine(3, folder);
    if (!saveZv(error))
        return false;
    // The workspace takes the new path only after the save succeeds, so a failed save leaves the
    // run on its old path.
    m_ws.setReportExportPath(folder);
    return true;
}

// These four pass straight to HatchlingSegments, working on its files rather than on the usersetup
// row.
int SystemSetup::segmentCount() const
{
    return HatchlingSegments::count(m_ws.files());
}

bool SystemSetup::setSegmentCount(int count, QString* error)
{
    return HatchlingSegments::setCount(m_ws.files(), count, error);
}

int SystemSetup::delimiterChoice() const
{
    return HatchlingSegments::delimiterChoice(m_ws.files());
}

bool SystemSetup::setDelimiterChoice(int choice, QString* error)
{
    return HatchlingSegments::setDelimiterChoice(m_ws.files(), choice, error);
}

QStringList SystemSetup::orientations()
{
    // These texts and the preview choices below are the values offered for the Orientation and
    // Preview fields of report rows.
    return {QStringLiteral("orPortrait"), QStringLiteral("orLandscape")};
}

QStringList SystemSetup::previews()
{
    return {QStringLiteral("Yes"), QStringLiteral("No")};
}

std::optional<QList<SystemSetup::ReportRow>> SystemSetup::reportRows(QString* error)
{
    QSqlQuery q;
    // Filtered by this workstation's Pc value and ordered by table order. Column 0 is the row key,
    // read as a 64-bit number for storeReportSetting, and the other four are read as text.
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT %1, Report, Printer, Orientation, Preview FROM reports WHERE Pc = ? "
                                         "ORDER BY %2")
                              .arg(Database::rowKey(), Database::tableOrder()),
                          {m_ws.workstation()}, error))
        return std::nullopt;
    QList<ReportRow> rows;
    while (q.next())
        rows << ReportRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString()};
    return rows;
}

bool SystemSetup::storeReportSetting(qint64 key, const QString& field, const QString& value, QString* error)
{
    // The field name is put into the SQL text, so only these three names are accepted; any other
    // gives a message and stores nothing.
    if (field != QLatin1String("Printer") && field != QLatin1String("Orientation") && field != QLatin1String("Preview"))
        return fail(error, QStringLiteral("%1 is not a report setting the setup changes.").arg(field));
    if (const QString tooLong = Schema::widthError(QStringLiteral("reports"), {{field, value}}); !tooLong.isEmpty())
        return fail(error, tooLong + QStringLiteral(" Nothing was stored."));
    Database& db = m_ws.db();
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive())
        return fail(error, tx.error());
    // The row must still be this workstation's: another one's row is never changed from here.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM reports WHERE %1 = ? AND Pc = ?").arg(Database::rowKey()),
                   {key, m_ws.workstation()}, error)
             .isValid())
        return fail(error, QStringLiteral("The report settings row is no longer in the database; nothing was stored."));
    // An empty value is stored as NULL, which reportRows reads back as empty text.
    if (!db.exec(QStringLiteral("UPDATE reports SET %1 = ? WHERE %2 = ?").arg(field, Database::rowKey()),
                 {value.isEmpty() ? QVariant() : QVariant(value), key}, error))
        return false;
    return tx.commit(error);
}
