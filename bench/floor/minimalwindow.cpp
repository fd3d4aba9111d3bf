// The floor of the start-up benchmark: the least a Qt 6 program with a main window and a
// table view does to get its first paint on screen. It reports its first paint as the
// program does (TAVIMOLEN_FIRST_PAINT_STAMP).
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <chrono>

namespace {
class ExitOnFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                const QString stampFile = qEnvironmentVariable("TAVIMOLEN_FIRST_PAINT_STAMP");
                if (!stampFile.isEmpty()) {
                    QFile file(stampFile);
                    if (file.open(QIODevice::WriteOnly))
                        file.write(
                            QByteArray::number(qint64(std::chrono::steady_clock::now().time_since_epoch() /
                                                      std::chrono::nanoseconds(1))));
                }
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QStandardItemModel model(10, 5);
    auto* view = new QTableView;
    view->setModel(&model);
    window.setCentralWidget(view);
    window.resize(1024, 700);
    ExitOnFirstPaint exitOnPaint;
    window.installEventFilter(&exitOnPaint);
    window.show();
    return app.exec();
}
