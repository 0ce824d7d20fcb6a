#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace veld {

// "InterActive Area": a rectangular or oval outline picture that leads to a page
// and lights up under the pointer. OK answers its markup in sRisultato.
class frm_area : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_area(QWidget *parent = nullptr);

    QLabel *Rettangolo;
    QLabel *Ovale;
    QPushButton *Collega;
    QLineEdit *mostra_collegamento;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    // "", "Rettangolo" or "Ovale".
    QString shape() const { return m_shape; }

    void Rettangolo_Click();
    void Ovale_Click();
    void Collega_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool closeBox) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QString &shape);
    void finish(bool confirmed);

    QString m_shape;
    bool m_done = false;
};

// The normal and active outline pictures of a shape, relative to the website.
QString areaNormalPicture(const QString &shape);
QString areaActivePicture(const QString &shape);

} // namespace veld
