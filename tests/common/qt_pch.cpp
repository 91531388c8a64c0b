// Gives the precompiled Qt headers of a test folder a translation unit of their own.
