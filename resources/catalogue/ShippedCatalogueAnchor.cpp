// Gives the shipped-catalogue library an object file of its own; the database is its Qt resource.
namespace brisa_shipped_catalogue {
int anchor = 0;
} // namespace brisa_shipped_catalogue
