// What a screen reader would be told, in an offscreen test: Qt passes accessibility events on
// only while its platform reports a reader, which offscreen never happens, so this makes the
// platform report one for its lifetime and keeps each event's object, kind and child.
#pragma once

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <vector>

namespace qvr::test {

struct HeardEvent {
    QObject* object;
    QAccessible::Event kind;
    int child; // -1 for the object itself
};

class HeardByReader {
public:
    HeardByReader() {
        heard_ = &events_;
        previous_ = QAccessible::installUpdateHandler(&Hear);
        if (QPlatformAccessibility* platform = Platform()) {
            platform->setActive(true);
        }
    }
    ~HeardByReader() {
        if (QPlatformAccessibility* platform = Platform()) {
            platform->setActive(false);
        }
        QAccessible::installUpdateHandler(previous_);
        heard_ = nullptr;
    }
    HeardByReader(const HeardByReader&) = delete;
    HeardByReader& operator=(const HeardByReader&) = delete;

    // True when the platform can report a reader at all (a test fails without one).
    static bool Available() { return Platform() != nullptr; }
    // The children named in the events of this kind about object, in order.
    std::vector<int> Children(const QObject* object, QAccessible::Event kind) const {
        std::vector<int> children;
        for (const HeardEvent& e : events_) {
            if (e.object == object && e.kind == kind) {
                children.push_back(e.child);
            }
        }
        return children;
    }

private:
    static QPlatformAccessibility* Platform() {
        QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
        return integration != nullptr ? integration->accessibility() : nullptr;
    }
    static void Hear(QAccessibleEvent* event) {
        if (heard_ != nullptr) {
            heard_->push_back({event->object(), event->type(), event->child()});
        }
    }

    static inline std::vector<HeardEvent>* heard_ = nullptr;
    std::vector<HeardEvent> events_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

} // namespace qvr::test
