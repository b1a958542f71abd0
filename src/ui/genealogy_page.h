#pragma once

#include "animal_details.h"

#include <QWidget>
#include <array>

class AnimalRecord;
class Prompter;
class QLabel;
class QLineEdit;
class RecordBinder;
class Workspace;

/** The Genealogy tab: the lineage over two generations with the ancestors' morphs, and the hatch details. */
class GenealogyPage : public QWidget
{
    Q_OBJECT
public:
    GenealogyPage(Workspace& ws, AnimalRecord& record, Prompter& prompter, QWidget* parent = nullptr);

    /** Shows the current record's lineage fields and follows its state (the morph labels are left as they are). */
    void showRecord();
    /** Fills the six morph labels from the animals the lineage fields name. */
    void showLineage();
    void followState();
    bool commitPending();

Q_SIGNALS:
    /** Emitted when the keeper clicks an ancestor ID that holds an ID (the edit shows the hand cursor). */
    void ancestorRequested(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onBaconBits();
    /** The hand cursor over the ancestor IDs that hold an ID, the normal cursor over the others. */
    void followLinks();

    QWidget* ancestor(const QString& title, const QString& name, const QString& idField, const QString& nameField,
                      const QString& sourceField, bool idsInMaster, AnimalDetails::LineageLabel label);
    QWidget* buildHatch();

    Workspace& m_ws;
    Prompter& m_prompter;
    AnimalRecord& m_record;
    RecordBinder* m_binder;
    std::array<QLabel*, AnimalDetails::LineageLabelCount> m_morphs{};
    QList<QLineEdit*> m_idEdits;
};
