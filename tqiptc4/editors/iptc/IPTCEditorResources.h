#pragma once

namespace tqeditors {

// Makes the pictures of the IPTC sheet's toolbar a resource of the library.
void RegisterIPTCToolBarPictures();

} // namespace tqeditors
