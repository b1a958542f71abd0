/*
 * Carries one report request from its definition file to the output in a fixed order. It finds and
 * reads the definition, checks the command's selection, and collects each declared parameter,
 * either from the values given beforehand (converted by asDeclared) or by asking through the
 * prompter. It then applies stored workstation settings, queries the rows, lays out the pages and
 * sends them to the preview or a printer. Every Failed outcome goes through the local fail lambda,
 * which keeps the message in m_lastError and shows it; a cancelled question returns Cancelled with
 * no message.
 */
#include "report_runner.h"

#include "prompter.h"
#include "report_definition.h"
#include "report_layout.h"
#include "report_locator.h"
#include "report_query.h"
#include "report_settings_store.h"
#include "workspace.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace {

/** The value given beforehand for a parameter, the names compared without regard to case. */
const ParameterValue* givenValue(const QMap<QString, ParameterValue>& given, const QString& name)
{
    // A linear scan, because the map's own lookup compares keys with case; when keys differ only
    // in case, the first one in the map's order is returned.
    for (auto it = given.constBegin(); it != given.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return &it.value();
    }
    return nullptr;
}

// Matches names the same way as givenValue; *found (which must not be null) tells an empty offered
// list apart from no list at all.
QStringList promptList(const QMap<QString, QStringList>& lists, const QString& name, bool* found)
{
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            *found = true;
            return it.value();
        }
    }
    *found = false;
    return {};
}

/** A value given beforehand as the parameter's type reads it; nullopt with the reason when it cannot be. */
std::optional<ParameterValue> asDeclared(const ReportParameter& parameter, const ParameterValue& given, QString* error)
{
    // A QDate is taken as it is; any other value is read from its trimmed text as ISO yyyy-MM-dd,
    // and an invalid result tells the callers that the input was bad.
    auto date = [](const QVariant& value) {
        return value.typeId() == QMetaType::QDate ? value.toDate()
                                                  : QDate::fromString(value.toString().trimmed(), Qt::ISODate);
    };
    // A multiple parameter takes either a list or one value, which becomes a one-element list;
    // only a range is refused.
    if (parameter.multiple) {
        // One value or several, each read as the parameter's type.
        if (given.isRange) {
            *error = QStringLiteral("The parameter \"%1\" takes values, not a range.").arg(parameter.name);
            return std::nullopt;
        }
        const QVariantList values = given.isList ? given.values : QVariantList{given.value};
        QVariantList read;
        for (const QVariant& v : values) {
            if (parameter.type == ReportParameter::Type::Number) {
                bool ok = false;
                // Values are read through their text, so both a numeric QVariant and a string such
                // as " 12.5 " give 12.5; one unreadable element fails the whole parameter.
                const double number = v.toString().trimmed().toDouble(&ok);
                if (!ok) {
                    *error = QStringLiteral("The parameter \"%1\" takes numbers.").arg(parameter.name);
                    return std::nullopt;
                }
                read << number;
            } else {
                // Text and date elements of a multiple parameter are kept as text; dates are not
                // converted here.
                read << v.toString();
            }
        }
        return ParameterValue::list(read);
    }
    // A parameter that is not multiple refuses a list before its type is looked at.
    if (given.isList) {
        *error = QStringLiteral("The parameter \"%1\" takes one value, not several.").arg(parameter.name);
        return std::nullopt;
    }
    switch (parameter.type) {
    case ReportParameter::Type::Text:
        // A range for a text parameter breaks out of the switch and reaches the closing "one
        // value, not a range" error.
        if (given.isRange)
            break;
        return ParameterValue::single(given.value.toString());
    case ReportParameter::Type::Number: {
        bool ok = false;
        const double number = given.value.toString().trimmed().toDouble(&ok);
        // The text is converted before isRange is checked, but for a range its result is never
        // used.
        if (given.isRange || !ok) {
            *error = QStringLiteral("The parameter \"%1\" takes a number.").arg(parameter.name);
            return std::nullopt;
        }
        return ParameterValue::single(number);
    }
    case ReportParameter::Type::Date: {
        const QDate value = date(given.value);
        if (given.isRange || !value.isValid()) {
            *error = QStringLiteral("The parameter \"%1\" takes a date as yyyy-MM-dd.").arg(parameter.name);
            return std::nullopt;
        }
        return ParameterValue::single(value);
    }
    case ReportParameter::Type::DateRange: {
        const QDate from = date(given.from);
        const QDate to = date(given.to);
        // A date range needs a range whose two ends are both valid dates; a single value is
        // refused.
        if (!given.isRange || !from.isValid() || !to.isValid()) {
            *error = QStringLiteral("The parameter \"%1\" takes a range of dates as yyyy-MM-dd..yyyy-MM-dd.")
                         .arg(parameter.name);
            return std::nullopt;
        }
        return ParameterValue::range(from, to);
    }
    }
    *error = QStringLiteral("The parameter \"%1\" takes one value, not a range.").arg(parameter.name);
    return std::nullopt;
}

} // namespace

// Only references are kept, so the workspace, prompter and output must outlive the runner.
ReportRunner::ReportRunner(Workspace& ws, Prompter& prompter, ReportOutput& output)
    : m_ws(ws), m_prompter(prompter), m_output(output)
{
}

ReportRunner::Outcome ReportRunner::run(const ReportRequest& request)
{
    // Cleared first so that lastError speaks only of this run; Previewed, Printed and Cancelled
    // runs leave it empty.
    m_lastError.clear();
    auto fail = [&](const QString& text) {
        m_lastError = text;
        m_prompter.error(text);
        return Outcome::Failed;
    };

    // The definition is read afresh on every run: an edited file applies at once, nothing of an earlier run stays.
    QString error;
    QString path;
    // A path is only checked for being an existing file; a name is looked up under the
    // installation path, and ReportLocator fills error when it finds nothing.
    if (request.isPath) {
        path = request.report;
        if (!QFileInfo(path).isFile())
            return fail(QStringLiteral("The report file \"%1\" does not exist.").arg(path));
    } else {
        path = ReportLocator::find(request.report, m_ws.installationPath(), &error);
        if (path.isEmpty())
            return fail(error);
    }
    // Messages name the report by its file name, not by its full path.
    const QString shownName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The report file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    // The file is read whole and closed before the definition is checked.
    std::optional<ReportDefinition> definition = ReportDefinition::read(file.readAll(), &error);
    file.close();
    if (!definition)
        return fail(QStringLiteral("The report \"%1\" cannot be run: %2").arg(shownName, error));

    // The command's selection replaces the report's own; a formula that does not parse stops the run before any
    // question is asked.
    const QString selection = request.selection.value_or(QString());
    // Only a non-blank selection is checked; the parameter list that SelectionFormula::parameters
    // returns is not used here, only the error it reports.
    if (!selection.trimmed().isEmpty()) {
        // error is shared by every step, so a message left by an earlier step would otherwise be
        // taken for a parse failure.
        error.clear();
        SelectionFormula::parameters(selection, &error);
        if (!error.isEmpty())
            return fail(QStringLiteral("The selection of the report \"%1\" cannot be used: %2").arg(shownName, error));
    }

    // Every parameter the report declares: given beforehand, or asked (offering the command's list for it).
    const QString reportTitle = request.title.isEmpty() ? definition->title : request.title;
    // Parameters are stored under the name as the report declares it, whatever case the given
    // value used.
    QMap<QString, ParameterValue> params;
    for (const ReportParameter& parameter : definition->parameters) {
        // A value given beforehand wins over asking, even when asking is allowed.
        if (const ParameterValue* given = givenValue(m_given, parameter.name)) {
            const std::optional<ParameterValue> value = asDeclared(parameter, *given, &error);
            if (!value)
                return fail(error);
            params.insert(parameter.name, *value);
            continue;
        }
        // With asking off, the first parameter that was not given stops the run.
        if (!m_ask)
            return fail(QStringLiteral("The report \"%1\" asks for the parameter \"%2\", which was not given.")
                            .arg(shownName, parameter.name));
        const QString label = parameter.prompt.isEmpty() ? parameter.name : parameter.prompt;
        bool hasList = false;
        // hasList decides between choosing from the offered values and typing a value freely.
        const QStringList list = promptList(request.promptLists, parameter.name, &hasList);
        switch (parameter.type) {
        case ReportParameter::Type::Date:
        case ReportParameter::Type::DateRange: {
            const bool range = parameter.type == ReportParameter::Type::DateRange;
            // The dates default to today. A matching offered entry with a valid start replaces
            // them, and its end is used only for a range and only when valid; otherwise the start
            // is offered twice. The loop does not stop, so the last matching key wins.
            const QDate today = m_ws.clock().today();
            Prompter::Dates offered{today, today};
            for (auto it = request.offeredDates.constBegin(); it != request.offeredDates.constEnd(); ++it) {
                if (it.key().compare(parameter.name, Qt::CaseInsensitive) == 0 && it->from.isValid())
                    offered = {it->from, range && it->to.isValid() ? it->to : it->from};
            }
            // A question left without an answer (nullopt) ends the run as Cancelled, with nothing
            // printed.
            const std::optional<Prompter::Dates> dates =
                m_prompter.askDates(reportTitle, label, range, offered, m_ws.usDateFormat);
            if (!dates)
                return Outcome::Cancelled;
            params.insert(parameter.name,
                          range ? ParameterValue::range(dates->from, dates->to) : ParameterValue::single(dates->from));
            break;
        }
        case ReportParameter::Type::Number:
        case ReportParameter::Type::Text: {
            const bool number = parameter.type == ReportParameter::Type::Number;
            // A multiple parameter without an offered list is asked as one value below and stored
            // as a single value, not as a list.
            if (parameter.multiple && hasList) {
                // Any number of the offered values; the formula holds for each of them.
                const std::optional<QStringList> picked = m_prompter.chooseTexts(reportTitle, label, list);
                if (!picked)
                    return Outcome::Cancelled;
                QVariantList values;
                for (const QString& p : *picked)
                    values << (number ? QVariant(p.trimmed().toDouble()) : QVariant(p));
                params.insert(parameter.name, ParameterValue::list(values));
                break;
            }
            // The question repeats until a number parses or the keeper cancels; text is accepted
            // at once. With a list, its first entry is preselected (an empty string when the list
            // is empty).
            for (;;) {
                const std::optional<QString> text = hasList
                                                        ? m_prompter.chooseText(reportTitle, label, list, list.value(0))
                                                        : m_prompter.askText(reportTitle, label, QString());
                if (!text)
                    return Outcome::Cancelled;
                if (!number) {
                    params.insert(parameter.name, ParameterValue::single(*text));
                    break;
                }
                bool ok = false;
                const double value = text->trimmed().toDouble(&ok);
                if (ok) {
                    params.insert(parameter.name, ParameterValue::single(value));
                    break;
                }
                // After the warning the loop asks the same question again.
                m_prompter.warning(QStringLiteral("\"%1\" is not a number.").arg(*text));
            }
            break;
        }
        }
    }

    // This workstation's stored settings for the title: the page's orientation, and the printer or the preview.
    ReportSettingsStore::Applied applied;
    // Settings are read only for a settings title. A failed read fails the run, and when nothing
    // is stored the orientation is left as the definition has it.
    if (!request.settingsTitle.isEmpty()) {
        const std::optional<ReportSettingsStore::Applied> stored =
            ReportSettingsStore::apply(m_ws.db(), request.settingsTitle, m_ws.workstation(), &error);
        if (!stored)
            return fail(
                QStringLiteral("The printer settings \"%1\" cannot be read: %2").arg(request.settingsTitle, error));
        applied = *stored;
        if (applied.stored)
            definition->page.landscape = applied.landscape;
    }

    // The rows as the tables hold them now.
    // One moment for the whole report: the rows' day counts and the printed date agree.
    const QDateTime printDate = m_ws.clock().now();
    // The rows are read only after every parameter has been settled and the settings applied.
    const std::optional<ReportRows> rows =
        ReportQuery::run(m_ws.db(), *definition, selection, params, printDate.date(), &error);
    if (!rows)
        return fail(QStringLiteral("The report \"%1\" cannot be run: %2").arg(shownName, error));

    // A selection without rows would print a page with no record on it: the keeper is told instead.
    if (rows->rows.isEmpty()) {
        m_lastError = noRecordsMessage();
        m_prompter.message(m_lastError);
        return Outcome::NoRecords;
    }

    // The layout receives the same print moment and parameters that the query used, so the printed
    // date and the row values agree.
    ReportLayout::Context context;
    context.db = &m_ws.db();
    context.installationPath = m_ws.installationPath();
    context.title = reportTitle;
    context.printDate = printDate;
    context.usDateFormat = m_ws.usDateFormat;
    context.params = params;
    const std::optional<LaidOutReport> pages = ReportLayout::layOut(*definition, *rows, context, &error);
    if (!pages)
        return fail(QStringLiteral("The report \"%1\" cannot be run: %2").arg(shownName, error));

    // Without stored settings the pages always go to the preview, whatever the request's output
    // choice.
    bool toPrinter = false;
    if (applied.stored) {
        switch (request.output) {
        case ReportRequest::Output::StoredChoice:
            toPrinter = applied.toPrinter;
            break;
        case ReportRequest::Output::Preview:
            break;
        case ReportRequest::Output::PrinterWhenStored:
            toPrinter = true;
            break;
        }
    }
    if (toPrinter) {
        if (!m_output.print(*pages, applied.printer, &error))
            return fail(error);
        return Outcome::Printed;
    }
    // A copy of the request carries the resolved title and printer to the preview, leaving the
    // caller's request unchanged.
    ReportRequest shown = request;
    shown.title = reportTitle;
    // The stored printer applies to the whole run: Print in the preview uses it too.
    shown.printer = applied.stored ? applied.printer : QString();
    if (!m_output.preview(*pages, shown, &error))
        return fail(error);
    return Outcome::Previewed;
}
