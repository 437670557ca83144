#pragma once
// A real audio store in a temporary folder with titled carts (no audio), for
// the pad's tests and its picture.

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"

#include <QTemporaryDir>
#include <memory>

struct PadStore {
    // Carts with their titles and lengths in seconds.
    struct Cart {
        const char *number;
        const char *title;
        float length;
    };

    explicit PadStore(std::initializer_list<Cart> carts)
    {
        store = std::make_shared<audiostore::DuzoRazAudio>();
        ok = folder.isValid() && store->Open(folder.filePath("store"));
        for (const Cart &c : carts) {
            const auto item = ok ? store->GetHDItem(c.number) : nullptr;
            if (!item) {
                ok = false;
                continue;
            }
            item->setTitle(QString::fromUtf8(c.title));
            item->setLength(c.length);
            ok = ok && store->SaveHDItem(c.number, *item, audiostore::kSaveEverything) == audiostore::srOK;
        }
    }
    ~PadStore()
    {
        if (store)
            store->Close();
    }

    QTemporaryDir folder;
    std::shared_ptr<audiostore::DuzoRazAudio> store;
    bool ok = false;
};
