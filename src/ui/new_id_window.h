#pragma once

#include <QDialog>

class AnimalIdChange;
class QLineEdit;

/** The borderless window that takes an animal's new ID: one edit box, OK and Abort. */
class NewIdWindow : public QDialog
{
    Q_OBJECT
public:
    NewIdWindow(AnimalIdChange& change, const QString& oldId, QWidget* parent = nullptr);

    /** What OK led to: the change was made, another animal was located, or the change failed. */
    int outcome() const { return m_outcome; }

private:
    void onOk();

    AnimalIdChange& m_change;
    QString m_oldId;
    QLineEdit* m_edit;
    int m_outcome = -1;
};
