#pragma once
// A person logged on at the news database object's workstation, from a
// directory of users in a temporary folder of its own. By default the user
// is free of cart rights, so may alter every cart of the alter range; a
// personal area limits the user to the carts it spans.

#include "newscore/newsdb/cNewsDB.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

class LoggedOnUser {
public:
    struct PersonalArea {
        int32_t first = 0;
        int32_t last = 0;
    };

    // Logs "jsmith" on at `newsDB`: exempt from cart rights without an area,
    // else held to the area.
    std::shared_ptr<directory::DirectoryUser> logOn(newscore::cNewsDB &newsDB,
                                                    std::optional<PersonalArea> area = std::nullopt)
    {
        QString error;
        m_directory = directory::Directory::Open({m_folder.path(), QString(), "Directory"}, &error);
        EXPECT_TRUE(m_directory) << error.toStdString();
        if (!m_directory)
            return nullptr;
        m_directory->setCaller(directory::Caller::System());
        auto user = m_directory->CreateUser("jsmith");
        user->setCartRightsExempt(!area);
        if (area)
            user->CartRights().setPersonalArea(area->first, area->last);
        EXPECT_TRUE(m_directory->SaveUser(*user));
        user = m_directory->User(user->UserNumber());
        newsDB.setCurrentUser(user);
        return user;
    }

private:
    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
};
