#pragma once

namespace tqeditors {

// Makes the pictures of the XMP editor's toolbar a resource of the library.
void RegisterXMPToolBarPictures();

} // namespace tqeditors
