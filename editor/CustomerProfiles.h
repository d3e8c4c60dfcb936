// The customer on screen as the store knows them.
#pragma once
#include "store/Profiles.h"

#include <QObject>
#include <QString>

class ClickablePicture;
class EditorStore;
class QLabel;
class QLineEdit;

// The customer on screen as the store knows them: their no-shows and VIP mark for the customer line,
// their allergies (and a "not to be accepted") in a red line under it, and the command beside the
// line that opens their profile.
class CustomerProfiles : public QObject {
    Q_OBJECT
public:
    CustomerProfiles(QLineEdit* name, QLabel* warningLine, ClickablePicture* command, EditorStore* store,
                     QWidget* window);

    // What the customer line adds about the customer named.
    struct Known {
        int noShows = 0;
        bool vip = false;
    };
    Known knownOf(const QString& name);
    // Shows the red line for the name in the field.
    void refresh();
    void editProfile();

signals:
    void profileChanged();

private:
    QLineEdit* m_name;
    QLabel* m_line;
    EditorStore* m_store;
    QWidget* m_window;
};
