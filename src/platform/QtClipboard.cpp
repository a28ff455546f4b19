/*
 * Carries byte strings under a mime type to and from the system clipboard, keeping no state of its
 * own.
 */
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void CQtClipboard::SetData(const std::string& mime, const std::string& bytes) {
    auto* data = new QMimeData;
    data->setData(QString::fromStdString(mime), QByteArray::fromStdString(bytes));
    // The clipboard takes ownership of the object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

std::string CQtClipboard::GetData(const std::string& mime) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An empty result can mean a missing format or empty data; HasData tells them apart.
    return data ? data->data(QString::fromStdString(mime)).toStdString() : std::string();
}

bool CQtClipboard::HasData(const std::string& mime) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromStdString(mime));
}
