// The core's messages: each new one takes the first row free of a bright message.
#include <string>

#include "base/windowType.h"
#include "core/coreType.h"
#include "play/messageType.h"

std::shared_ptr<messageType> coreType::createMessage(const std::string& text, int row, float factor)
{
    // A row is taken while its message is still brighter than half; passes
    // repeat until one finds the row free, whatever the list's order.
    if (messageList) {
        bool moved = true;
        while (moved) {
            moved = false;
            for (const std::shared_ptr<messageType>& m : *messageList) {
                if (m->row == row && m->alpha > 0.5f) {
                    ++row;
                    moved = true;
                }
            }
        }
    }
    // Centred at 8 pixels a character around the window's middle.
    auto m = messageType::Create(text, windowType::centreX - 4 * static_cast<int>(text.size()), row);
    m->alphaDrain *= factor;
    if (messageList) messageList->AddLast(m);
    return m;
}

std::shared_ptr<messageType> coreType::createMessageImg(const std::string& path, int row)
{
    auto m = messageType::createImg(path, windowType::centreX, messageType::pictureTop(row));
    if (messageList) messageList->AddLast(m);
    return m;
}

int coreType::createDeathMessage(const std::string& text)
{
    createMessage(text, 7, 0.02f);
    createMessage("Rank: " + getRank(), 8, 0.01f);
    createMessage("Level: " + std::to_string(level), 9, 0.01f);
    return 0;
}
