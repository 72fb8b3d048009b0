#pragma once

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QStackedLayout>
#include <QString>
#include <QWidget>
#include <vector>

#include "core/net/docvid_content.h"
#include "home/home_scope.h"

namespace corvane {

// The picture of a document or video: its icon number limited to 0..6.
QString docVidIconPath(const QString& assetRoot, qint64 icon);

// Opens a document or video through the service host's link address in the current
// language; says so with the full address when the system would not open it.
QCoro::Task<> openDocVidItem(const HomeScope& scope, DocVidItem item, QWidget* shownIn);

// The selected simulation's header beside the documents heading: one line, right-aligned,
// cut with an ellipsis; empty without content or header.
class SimHeader : public QLabel {
    Q_OBJECT

public:
    SimHeader(CatalogController& catalog, const QString& language, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    CatalogController& m_catalog;
    QString m_language;
    QString m_full;
};

// The rounded box of the documents and the videos: a spinner while loading, else the first
// of: no selection, failure, an empty list (each a centred text), the items.
class CatalogBox : public QWidget {
    Q_OBJECT

public:
    enum class Kind { documents, videos };

    CatalogBox(Kind kind, const HomeScope& scope, const QString& language, const QString& assetRoot,
               QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QWidget* buildItems(const std::vector<DocVidItem>& items);

    Kind m_kind;
    const HomeScope& m_scope;
    QString m_language;
    QString m_assetRoot;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_spinner = nullptr;
    QLabel* m_notice = nullptr;
    QWidget* m_items = nullptr;
};

}  // namespace corvane
