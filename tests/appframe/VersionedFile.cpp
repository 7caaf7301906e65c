// Exists only to carry a version record.
int VersionedFileAnswer()
{
    return 42;
}
