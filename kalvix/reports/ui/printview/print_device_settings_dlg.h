// What a printer says of itself, as text: the user picks a printer in the
// print dialog and its capabilities are added under what the box already
// shows, each time the button is used.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class CPrintDeviceSettingsDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kInformationEdit = 5259;
    static constexpr int kShowInformationButton = 1749;
    static constexpr unsigned kHelpTopic = 3364;

    explicit CPrintDeviceSettingsDlg(QWidget* parent = nullptr);

    QPlainTextEdit* GetInformationEdit() const { return m_information; }
    QPushButton* GetShowInformationButton() const { return m_show; }

    // The print dialog, then the chosen printer's capabilities added to the
    // box; nothing when the print dialog is cancelled.
    void OnShowDeviceInfo();

private:
    QPlainTextEdit* m_information;
    QPushButton* m_show;
};
