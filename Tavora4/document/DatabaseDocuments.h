#pragma once

class TQDatabaseDocument;

// The first database document among the application's document templates; null when no
// database is open or there is no application.
TQDatabaseDocument* FirstDatabaseDocument();
