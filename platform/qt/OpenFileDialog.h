// The File Open dialog. A data system keeps each run in a folder ("RUN7.D")
// that holds its signals; choosing such a folder with Open, or typing its
// name, chooses the run, and the viewer opens every data file in it. A
// double-click still goes into the folder, as into any other, so that one
// file of the run can be picked. The Qt dialog is used on every desktop,
// because the desktop's own cannot be taught this.
#pragma once

#include <QFileDialog>
#include <QString>

class QTreeView;

class OpenFileDialog : public QFileDialog {
public:
    OpenFileDialog(QWidget* parent, const QString& directory, const QStringList& nameFilters);

    // The file or run folder chosen, once the dialog was accepted.
    QString Choice() const;
    // True for a run folder that holds a data file the viewer opens; a run
    // folder without one is gone into like any other folder.
    static bool IsRunToOpen(const QString& path);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeView* List() const;
    // The least widths of the columns that show a typical run's name, its
    // size, type and date whole, and a dialog wide enough for them.
    void WidenColumns();

    QString m_run;
    int m_least[4] = {};
};
