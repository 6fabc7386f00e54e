// The stand-in for the tablets' web service and the results server as a program of its own,
// for running the organizer by hand against it on 127.0.0.1. It prints its port, then reads
// commands, one a line, from its standard input:
//   mode normal|one|fault|http500|noelement|emptytag|silent|cut|late|junk   how the next requests are answered
//   late MS                                   the delay of a late answer
//   value COMPETITION ID NUM APPARATUS FUNCTION VALUE VAULT   a judge's value (blank-separated)
//   garbage TEXT                              the next GetNotas answers TEXT as its result
//   reply N TEXT                              the results server answers request N with TEXT
//   show                                      the requests, publications and tablets disconnected

#include "fake_tablet_service.h"

#include <QCoreApplication>
#include <QTextStream>
#include <iostream>
#include <string>

using kta::test::FakeTabletService;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakeTabletService peer;
    QTextStream out(stdout);
    out << "port " << peer.port() << Qt::endl;
    const QMap<QString, FakeTabletService::Mode> modes{
        {QStringLiteral("normal"), FakeTabletService::Mode::Normal},
        {QStringLiteral("one"), FakeTabletService::Mode::One},
        {QStringLiteral("fault"), FakeTabletService::Mode::Fault},
        {QStringLiteral("http500"), FakeTabletService::Mode::Http500},
        {QStringLiteral("noelement"), FakeTabletService::Mode::NoElement},
        {QStringLiteral("emptytag"), FakeTabletService::Mode::EmptyTag},
        {QStringLiteral("silent"), FakeTabletService::Mode::Silent},
        {QStringLiteral("cut"), FakeTabletService::Mode::Cut},
        {QStringLiteral("late"), FakeTabletService::Mode::Late},
        {QStringLiteral("junk"), FakeTabletService::Mode::Junk},
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        if (w[0] == QLatin1String("mode") && w.size() == 2 && modes.contains(w[1])) {
            peer.setMode(modes.value(w[1]));
        } else if (w[0] == QLatin1String("late") && w.size() == 2) {
            peer.setLateMs(w[1].toInt());
        } else if (w[0] == QLatin1String("value") && w.size() == 8) {
            peer.addValue(w[1], w.mid(2).join(QLatin1Char('\t')));
        } else if (w[0] == QLatin1String("garbage") && w.size() >= 2) {
            peer.setGarbage(w.mid(1).join(QLatin1Char(' ')));
        } else if (w[0] == QLatin1String("reply") && w.size() >= 3) {
            peer.setPublicationReply(w[1].toInt(), w.mid(2).join(QLatin1Char(' ')));
        } else if (w[0] == QLatin1String("show")) {
            for (const auto& r : peer.requests()) {
                QStringList parameters;
                for (const auto& [name, value] : r.parameters)
                    parameters << name + QLatin1Char('=') + QString(value).replace(QLatin1Char('\t'), QLatin1String("\\t"));
                out << "request " << r.operation << " " << parameters.join(QLatin1Char(' ')) << Qt::endl;
            }
            for (const auto& p : peer.publications())
                out << "publication " << p.method << " keys=" << p.keys.join(QLatin1Char(',')) << " values=" << p.values
                    << Qt::endl;
            for (const QString& k : peer.killed())
                out << "killed " << k << Qt::endl;
            for (const auto& [id, c] : peer.competitions().asKeyValueRange())
                out << "competition " << id << " " << c.name << " participants=" << c.participants.count(QLatin1Char('|'))
                    << Qt::endl;
        } else {
            out << "?" << Qt::endl;
        }
        out << "ok" << Qt::endl;
    }
    return 0;
}
