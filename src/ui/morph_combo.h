#pragma once

#include <QComboBox>

class AnimalRecord;

/**
 * The morph field: a drop-down list of the morphs of the animal's common name that completes what the keeper types
 * and, on leaving, hands the morph to the record (which adds a morph not yet listed).
 */
class MorphCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit MorphCombo(AnimalRecord& record, QWidget* parent = nullptr);

    /** Passes a morph typed and not yet taken to the record; false when the record refused it. */
    bool commitPending();

Q_SIGNALS:
    /** Emitted after the record took the morph (a new morph may have been added to the list). */
    void morphTaken();

protected:
    void focusInEvent(QFocusEvent* event) override;
    // Keys typed into the combo reach its line edit directly, past the line edit's event filter.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void onTextEdited(const QString& typed);
    bool leave();

    AnimalRecord& m_record;
    bool m_lastKeyWasBackspace = false;
    bool m_dirty = false;
};
