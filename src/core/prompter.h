#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

/** Every message and question the user sees passes through a Prompter, with its exact text and kind. */
class Prompter
{
public:
    enum class Kind { Plain, Information, Warning, Error, Confirmation };
    enum class Buttons { Ok, YesNo, OkCancel, OkAbort, YesCancel };
    enum class Answer { Ok, Yes, No, Cancel, Abort };
    enum class FileMode { Open, Save, Folder };

    virtual ~Prompter() = default;

    /** Shows a text with the given buttons and returns the button pressed. */
    virtual Answer ask(Kind kind, Buttons buttons, const QString& text) = 0;
    /** Asks for a line of text; nullopt when cancelled. */
    virtual std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) = 0;
    /** Lets the user choose a file or a folder; nullopt when cancelled. */
    virtual std::optional<QString> chooseFile(FileMode mode, const QString& title, const QString& directory,
                                              const QString& filter) = 0;

    /**
     * Asks for a text, offering the items in their order in an editable list (the user may pick one or type
     * another); nullopt when cancelled.
     */
    virtual std::optional<QString> chooseText(const QString& title, const QString& label, const QStringList& items,
                                              const QString& initial) = 0;

    /**
     * Lets the user pick any number of the items, in a list in their order; the picked ones come back in that order
     * (none picked is an empty list); nullopt when cancelled. Where nobody can pick, every call is cancelled.
     */
    virtual std::optional<QStringList> chooseTexts(const QString& title, const QString& label,
                                                   const QStringList& items)
    {
        (void)title;
        (void)label;
        (void)items;
        return std::nullopt;
    }

    /** A date, or a range of dates from .. to. */
    struct Dates
    {
        QDate from;
        QDate to; // the same as from when a single date was asked
    };
    /**
     * Asks for a date (range false) or a range of dates, shown in the setup's date format (US order when usFormat);
     * nullopt when cancelled.
     */
    virtual std::optional<Dates> askDates(const QString& title, const QString& label, bool range, const Dates& initial,
                                          bool usFormat) = 0;

    void message(const QString& text) { ask(Kind::Plain, Buttons::Ok, text); }
    void information(const QString& text) { ask(Kind::Information, Buttons::Ok, text); }
    void warning(const QString& text) { ask(Kind::Warning, Buttons::Ok, text); }
    void error(const QString& text) { ask(Kind::Error, Buttons::Ok, text); }
    /** A Yes/No question; true for Yes. */
    bool confirm(const QString& text, Kind kind = Kind::Confirmation)
    {
        return ask(kind, Buttons::YesNo, text) == Answer::Yes;
    }
};

/** Answers nothing and shows nothing: for services run where no one is there to ask. */
class SilentPrompter : public Prompter
{
public:
    Answer ask(Kind, Buttons buttons, const QString&) override
    {
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::OkAbort:
            return Answer::Abort;
        default:
            return Answer::Cancel;
        }
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> chooseFile(FileMode, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseText(const QString&, const QString&, const QStringList&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<Dates> askDates(const QString&, const QString&, bool, const Dates&, bool) override
    {
        return std::nullopt;
    }
};
