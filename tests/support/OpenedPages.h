#pragma once
// Catches the addresses QDesktopServices would hand to the browser, for as long as it lives.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class OpenedPages : public QObject {
    Q_OBJECT
public:
    OpenedPages()
    {
        for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~OpenedPages() override
    {
        for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> pages;

public slots:
    void Open(const QUrl& url) { pages << url; }

private:
    static constexpr const char* kSchemes[] = {"http", "https", "file", "javascript", "mailto"};
};
