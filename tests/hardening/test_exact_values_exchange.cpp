// Every value exactly as typed, through the commands that carry data in and out: CSV export and import, the animal
// transfer file, scan lines, the web inventory, and folders whose names hold the awkward characters. Each value
// comes back exactly as it was stored, or is refused (or logged) with a message naming the field.
#include "awkward_values.h"
#include "cli_process.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

/** The text fields of an animal these tests fill, with their widths as the data model gives them. */
struct TextField
{
    const char* name;
    int width; // 0: a memo
};
const TextField kFields[] = {{"Id", 50},     {"Name", 50}, {"Species", 100}, {"Morph", 50},
                             {"Locality", 50}, {"Notes", 0}};

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

/** One animal's texts, by field name, in the order of kFields. */
using Texts = QList<QString>;

/** The animals of the CSV and transfer tests: every awkward text in every field, and one of each field's width. */
QList<Texts> awkwardAnimals()
{
    QList<Texts> animals;
    const QList<QString> texts = Awkward::texts();
    const QList<QString> ids = Awkward::ids();
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const QString id = k < ids.size() ? ids.at(k) : QStringLiteral("A-%1").arg(k);
        animals << Texts{id, texts.at(k), texts.at(k), texts.at(k), texts.at(k), texts.at(k) + QStringLiteral("\nline 2")};
    }
    Texts wide;
    for (const TextField& f : kFields)
        wide << (f.width > 0 ? Awkward::ofWidth(f.width) : Awkward::ofWidth(5000));
    wide[0] = QStringLiteral("WIDE-1"); // the ID of the full width is among the IDs above
    animals << wide;
    return animals;
}

void addAwkward(Database& db, const Texts& t, const QVariantMap& more = {}, const QVariantMap& second = {})
{
    QVariantMap master = more;
    for (qsizetype k = 1; k < t.size(); ++k)
        master.insert(QString::fromLatin1(kFields[k].name), t.at(k));
    addAnimal(db, t.at(0), master, second);
}

/** The fields of the animal with the ID as stored, read with a bound statement; empty when there is none. */
Texts storedTexts(Database& db, const QString& id)
{
    QSqlQuery q;
    EXPECT_TRUE(db.select(q, QStringLiteral("SELECT Id, Name, Species, Morph, Locality, Notes FROM Master WHERE Id = ?"),
                          {id}));
    Texts t;
    if (q.next()) {
        for (int k = 0; k < 6; ++k)
            t << q.value(k).toString();
    }
    return t;
}

QByteArray csvField(const QString& value, bool quote)
{
    QByteArray utf8 = value.toUtf8();
    if (!quote && !utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r'))
        return utf8;
    return '"' + utf8.replace("\"", "\"\"") + '"';
}

QByteArray csvLine(const Texts& t, bool quote)
{
    QList<QByteArray> fields;
    for (const QString& v : t)
        fields << csvField(v, quote);
    return fields.join(',') + "\r\n";
}

const QStringList kFieldNames{"Id", "Name", "Species", "Morph", "Locality", "Notes"};

// CSV export writes each value exactly (doubling the quotes within quotes, quoting a value with a comma, quote or line
// break even when quotes are off), and the import stores exactly what the file holds; a value one character too long
// for its field is refused with the field's name and nothing is imported.
TEST(ExactValues, CsvExportAndImportKeepEveryValue)
{
    TestHome home;
    Database& db = home.workspace().db();
    const QList<Texts> animals = awkwardAnimals();
    for (const Texts& t : animals)
        addAwkward(db, t);
    const QString install = home.installationPath();
    const QString prog = home.programFolder();
    TestHome::writeLines(prog + "quoted.exp", QStringList{"quoted", "", "[HDR][QUO]"} + kFieldNames);
    TestHome::writeLines(prog + "plain.exp", QStringList{"plain", "", "[HDR][]"} + kFieldNames);
    QStringList mapping{"all", "", "[HDR]"};
    for (int k = 0; k < kFieldNames.size(); ++k)
        mapping << QStringLiteral("%1|%2|%1|%2").arg(k + 1).arg(kFieldNames.at(k));
    TestHome::writeLines(prog + "all.imp", mapping);

    for (const bool quote : {true, false}) {
        const QString out = home.root() + (quote ? "quoted.csv" : "plain.csv");
        const CliRun r = runCli(prog, {"csv-export", install, "Master", out, "--format", quote ? "quoted" : "plain"});
        ASSERT_EQ(r.status, 0) << r.errText().toStdString();
        QByteArray expected = csvLine(kFieldNames, quote);
        for (const Texts& t : animals)
            expected += csvLine(t, quote);
        EXPECT_EQ(readBytes(out), expected) << (quote ? "quoted" : "plain");
    }

    // The file without quotes is the harder one to read back: its blanks, backslashes and semicolons stand bare.
    ASSERT_TRUE(db.exec("DELETE FROM Master"));
    const CliRun imported = runCli(prog, {"csv-import", install, "Master", home.root() + "plain.csv", "--format", "all"});
    ASSERT_EQ(imported.status, 0) << imported.errText().toStdString();
    EXPECT_EQ(imported.outText(), QStringLiteral("%1 records imported into Master").arg(animals.size()));
    for (const Texts& t : animals)
        EXPECT_EQ(storedTexts(db, t.at(0)), t) << t.at(0).toStdString();

    // One character more than the field holds: refused, naming the field, and nothing of the file is stored.
    const int before = db.scalar("SELECT COUNT(*) FROM Master").toInt();
    for (const TextField& f : kFields) {
        if (f.width == 0)
            continue;
        Texts row{"NEW-1", "n", "s", "m", "l", "notes"};
        const qsizetype k = kFieldNames.indexOf(QString::fromLatin1(f.name));
        row[k] = Awkward::ofWidth(f.width + 1);
        const QString in = home.root() + "long.csv";
        writeBytes(in, csvLine(kFieldNames, true) + csvLine(Texts{"NEW-0", "fits", "", "", "", ""}, true) +
                           csvLine(row, true));
        const CliRun r = runCli(prog, {"csv-import", install, "Master", in, "--format", "all"});
        EXPECT_NE(r.status, 0) << f.name;
        EXPECT_EQ(r.errText(), QStringLiteral("vexlo-cli: Record 2 (line 3): %1 can hold at most %2 characters. "
                                              "Nothing was imported.")
                                   .arg(QString::fromLatin1(f.name))
                                   .arg(f.width));
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Master").toInt(), before) << f.name;
    }
}

// The transfer file carries an animal's texts and its activities' notes exactly into another installation; an ID the
// ID rules refuse (older data may hold one) is refused by the import with the rule's message.
TEST(ExactValues, TransferFileKeepsEveryValue)
{
    TestHome seller;
    TestHome buyer;
    buyer.createInstallation();
    Database& db = seller.workspace().db();
    const QList<Texts> animals = awkwardAnimals();
    const QList<Texts> sent{animals.at(1), animals.at(6), animals.at(7), animals.last()};
    int stamp = 0;
    for (const Texts& t : sent) {
        addAwkward(db, t, {{"CommonName", t.at(1).left(75)}});
        for (const QString& note : {Awkward::mixed, Awkward::foreign, t.at(5)}) {
            TableRows::insert(db, "Activity",
                              {{"Id", t.at(0)}, {"Date", "2026-01-02"}, {"Activity", "Shed"}, {"Notes", note},
                               {"Stamp", QStringLiteral("2026010212:00:%1").arg(++stamp, 2, 10, QLatin1Char('0'))}});
        }
    }
    addAnimal(db, "Bo's \"best\"", {{"Name", "Bo"}});

    Database bought;
    QString error;
    ASSERT_TRUE(bought.open(buyer.dataDirectory() + "zv.sqlite", false, &error)) << error.toStdString();
    for (const Texts& t : sent) {
        const QString file = seller.root() + "animal.qvx";
        QFile::remove(file);
        CliRun r = runCli(seller.programFolder(), {"export-animal", seller.installationPath(), t.at(0), file});
        ASSERT_EQ(r.status, 0) << r.errText().toStdString();
        r = runCli(buyer.programFolder(), {"import-animal", buyer.installationPath(), file});
        ASSERT_EQ(r.status, 0) << r.errText().toStdString();
        EXPECT_EQ(storedTexts(bought, t.at(0)), t);
        EXPECT_EQ(bought.scalar("SELECT CommonName FROM Master WHERE Id = ?", {t.at(0)}).toString(), t.at(1).left(75));
        EXPECT_EQ(TableRows::column(bought, "SELECT Notes FROM Activity WHERE Id = ? ORDER BY Stamp", {t.at(0)}),
                  (QStringList{Awkward::mixed, Awkward::foreign, t.at(5)}));
    }

    const QString file = seller.root() + "quoted.qvx";
    CliRun r = runCli(seller.programFolder(), {"export-animal", seller.installationPath(), "Bo's \"best\"", file});
    ASSERT_EQ(r.status, 0) << r.errText().toStdString();
    r = runCli(buyer.programFolder(), {"import-animal", buyer.installationPath(), file});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.errText().contains("Single quotes cannot be used in animal ID.")) << r.errText().toStdString();
    EXPECT_EQ(bought.scalar("SELECT COUNT(*) FROM Master").toInt(), sent.size());
}

// Scanned lines: what the parser takes is looked up exactly (a % or _ in a code is no wildcard, a quote no end of a
// literal), the values it finds are stored exactly, and what it cannot use goes to the error log.
TEST(ExactValues, ScanLinesStoreOrLogExactly)
{
    TestHome home;
    Database& db = home.workspace().db();
    const QString food = Awkward::mixed.left(25);
    for (int n = 1; n <= 6; ++n) {
        const QString id = QStringLiteral("BP%_\\;") + QString::number(n);
        addAnimal(db, id, {{"Sex", "F"}});
        TableRows::insert(db, "mastercodes", {{"Id", id}, {"Code", QStringLiteral("00000000%1").arg(n)}});
    }
    TableRows::insert(db, "fooditems", {{"Itemname", food}, {"Onhand", 0}, {"Value", 0}, {"code", "77777"}});
    TableRows::insert(db, "morph", {{"CommonName", "Ball Python"}, {"Morph", Awkward::foreign}, {"Code", "00001"}});

    const struct
    {
        QString line;
        QString logged; // empty: stored without a log line
    } cases[] = {
        {"000000001FEED77777^", {}},
        {"000000002PAIR^@00001^", {}},
        {"000000003FEED7777%^", "Scan error.  No Food Item 7777%"},
        {"000000004FEED_7777^", "Scan error.  No Food Item _7777"},
        {"000000005WGHT^3'5", "Weight Error.  No Gram Value for 000000005"},
        {"00000'001SHED^", "Scan error.  No Master Record for 00000'001"},
        {"000000006" + QString(51, QLatin1Char('X')) + "^",
         "Scan error.  Act can hold at most 50 characters.  Left out for 000000006"},
    };
    QStringList lines;
    QStringList logged;
    for (const auto& c : cases) {
        lines << c.line;
        if (!c.logged.isEmpty())
            logged << c.logged;
    }
    const QString file = home.root() + "scans.txt";
    TestHome::writeLines(file, lines);
    const CliRun r = runCli(home.programFolder(), {"scan", home.installationPath(), file, "--station", "Station01",
                                                   "--date", "2026-12-13"});
    EXPECT_NE(r.status, 0) << "the log is not empty";
    const qsizetype start = r.out.indexOf("Error Log:");
    ASSERT_GE(start, 0) << r.outText().toStdString();
    QStringList printed = r.out.mid(start + 1);
    printed.sort();
    logged.sort();
    EXPECT_EQ(printed, logged) << r.outText().toStdString();

    EXPECT_EQ(TableRows::column(db, "SELECT FoodType FROM Activity WHERE Id = ?", {"BP%_\\;1"}), QStringList{food});
    EXPECT_EQ(TableRows::column(db, "SELECT User2 FROM Activity WHERE Id = ?", {"BP%_\\;2"}),
              QStringList{Awkward::foreign});
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Activity WHERE Id NOT IN (?, ?)", {"BP%_\\;1", "BP%_\\;2"}).toInt(), 0);
}

/** The text of a page line with its character references resolved. */
QString unescaped(const QString& html)
{
    static const QRegularExpression reference(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-z]+);"));
    QString out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& m : reference.globalMatch(html)) {
        out += html.mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        if (name.startsWith(QLatin1String("#x")))
            out += QString::fromUcs4(std::array<char32_t, 1>{char32_t(name.mid(2).toUInt(nullptr, 16))}.data(), 1);
        else if (name.startsWith(QLatin1Char('#')))
            out += QString::fromUcs4(std::array<char32_t, 1>{char32_t(name.mid(1).toUInt())}.data(), 1);
        else if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("apos"))
            out += QLatin1Char('\'');
        else
            out += m.captured(0);
        at = m.capturedEnd();
    }
    return out + html.mid(at);
}

/** The line of a page that holds the text, or an empty text. */
QString lineWith(const QString& path, const QString& text)
{
    for (const QString& line : TestHome::readLines(path)) {
        if (line.contains(text))
            return line;
    }
    return {};
}

QString findFile(const QString& folder, const QString& name)
{
    QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// The web inventory shows every value with its markup characters escaped: read back, the page's text is the value.
TEST(ExactValues, WebInventoryShowsEveryValueEscaped)
{
    TestHome home;
    Database& db = home.workspace().db();
    const QString folder = home.root() + "qvxinv/";
    QDir().mkpath(folder);
    TestHome::writeLines(folder + "template.htm", {"<html>", "<body>", "<!-- QVXINV -->", "</body>", "</html>"});
    TestHome::writeLines(home.dataDirectory() + "webinv.ini", {folder, "https://keeper.example/"});
    const QList<QString> texts = Awkward::texts();
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const QString id = QStringLiteral("W%1").arg(k);
        const QString& v = texts.at(k);
        addAnimal(db, id,
                  {{"CommonName", v}, {"Species", v}, {"Locality", v}, {"Morph", v}, {"Sex", "F"}, {"Inactive", 0}},
                  {{"AskingPrice", 150}});
        TableRows::insert(db, "mastercodes", {{"Id", id}, {"Code", QStringLiteral("%1").arg(k + 1, 9, 10, QLatin1Char('0'))}});
    }
    db.close();

    const CliRun r = runCli(home.programFolder(), {"--yes", "web-inventory", home.installationPath()});
    ASSERT_EQ(r.status, 0) << r.errText().toStdString();
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const QString& v = texts.at(k);
        const QString code = QStringLiteral("%1").arg(k + 1, 9, 10, QLatin1Char('0'));
        const QString page = findFile(folder, code + ".htm");
        ASSERT_FALSE(page.isEmpty()) << v.toStdString();
        const QString line = lineWith(page, "<b>Animal " + code);
        const QString expected = "<p align=\"center\"><font face=\"Verdana\" size=\"4\"><b>Animal " + code +
                                 "</b><br> " + v + " - (" + v + ") - Sex: F<br> Date of Birth: <br> " + v + " " + v +
                                 "<br><b>Price: 150</b><br><img src=\"" + code +
                                 "cofo.jpg\"></p><br><br></font>Feeding history:";
        EXPECT_EQ(unescaped(line), expected) << v.toStdString();
        for (const QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"'), QLatin1Char('\'')}) {
            if (v.contains(c)) {
                EXPECT_EQ(line.count(c), expected.count(c) - 4 * v.count(c)) << v.toStdString();
            }
        }
    }
}

// Folders whose names hold blanks, quotes, semicolons, percent signs, backslashes and text beyond ASCII: a new
// installation there, its backup, a CSV export and a web inventory all work.
TEST(ExactValues, FoldersWithAwkwardNamesWork)
{
    TestHome home;
    for (const QString& name : {QStringLiteral("Keeper's rack; 50% _x_"), QStringLiteral("Bäckström – 蛇 ✓ \\ dir")}) {
        const QString base = home.root() + name + "/";
        const QString prog = base + "prog 'x'/";
        const QString install = base + "install; 100%/";
        ASSERT_TRUE(QDir().mkpath(prog));
        CliRun r = runCli(prog, {"init", install});
        ASSERT_EQ(r.status, 0) << r.errText().toStdString();
        {
            Database db;
            QString error;
            ASSERT_TRUE(db.open(install + "Data/zv.sqlite", false, &error)) << error.toStdString();
            addAnimal(db, "BP-1", {{"Name", name}, {"CommonName", "Ball Python"}, {"Sex", "M"}, {"Inactive", 0}},
                      {{"AskingPrice", 99}});
            TableRows::insert(db, "mastercodes", {{"Id", "BP-1"}, {"Code", "000000001"}});
        }

        const QString backups = base + "back ups; 'a'%/";
        ASSERT_TRUE(QDir().mkpath(backups));
        r = runCli(prog, {"--now", "2026-12-13T10:42:07", "backup", install, "--to", backups});
        ASSERT_EQ(r.status, 0) << r.errText().toStdString();
        EXPECT_EQ(QDir(backups).entryList({"QVX47_2026*at104207.qvx"}, QDir::Files).size(), 1)
            << r.outText().toStdString();

        const QString csv = base + "out 'put'; 50%.csv";
        r = runCli(prog, {"csv-export", install, "Master", csv});
        ASSERT_EQ(r.status, 0) << r.errText().toStdString();
        EXPECT_TRUE(readBytes(csv).contains(("\"" + name.toUtf8().replace("\"", "\"\"") + "\"")));

        const QString web = base + "web 'site'; 1%/qvxinv/";
        ASSERT_TRUE(QDir().mkpath(web));
        TestHome::writeLines(web + "template.htm", {"<html>", "<!-- QVXINV -->", "</html>"});
        TestHome::writeLines(install + "Data/webinv.ini", {web, "https://keeper.example/"});
        r = runCli(prog, {"--yes", "web-inventory", install});
        ASSERT_EQ(r.status, 0) << r.errText().toStdString();
        EXPECT_TRUE(QFile::exists(web + "BallPython/Normal/M/000000001.htm")) << name.toStdString();
    }
}

} // namespace
