/*
 * Keeps one process-wide map from document address to copier, guarded by a mutex that setting,
 * lookup and removal all take. Setting an empty copier drops the entry; setting the first one for
 * a document also hooks its destruction, which erases the entry. Lookup hands back a copy of the
 * stored function.
 */
#include "io/document_copies.hpp"

#include <map>
#include <mutex>
#include <utility>

#include <QObject>

#include "model/document.hpp"

namespace orvanth::io {

namespace {

struct Copiers
{
    std::mutex mutex;
    std::map<const model::Document*, DocumentCopier> by_document;
};

/// Never destroyed: documents kept until the process ends may still be looked up.
Copiers& copiers()
{
    static auto* instance = new Copiers();
    return *instance;
}

} // namespace

void set_document_copier(model::Document* document, DocumentCopier copier)
{
    if ( !document )
        return;
    Copiers& all = copiers();
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        auto found = all.by_document.find(document);
        // Taken before the map changes, so replacing an existing copier does not connect to the
        // signal again.
        known = found != all.by_document.end();
        if ( !copier )
        {
            if ( known )
                all.by_document.erase(found);
            return;
        }
        all.by_document[document] = std::move(copier);
    }
    // A later document at the same address must not inherit the copier.
    if ( !known )
        QObject::connect(document, &QObject::destroyed, [document] {
            Copiers& all = copiers();
            std::lock_guard<std::mutex> lock(all.mutex);
            all.by_document.erase(document);
        });
}

DocumentCopier document_copier(const model::Document* document)
{
    Copiers& all = copiers();
    std::lock_guard<std::mutex> lock(all.mutex);
    auto found = all.by_document.find(document);
    // Returned by value, so the caller runs it after the lock is released and a concurrent
    // replacement cannot pull it away.
    return found == all.by_document.end() ? DocumentCopier() : found->second;
}

} // namespace orvanth::io
